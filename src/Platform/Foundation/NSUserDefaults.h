#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/PlistValue.h"

// The app's small persistent settings: a dictionary of property-list values
// in <container>/Library/Preferences/<bundle identifier>.plist (XML).
//
// - Every change is written through at once, atomically (temporary file, then
//   rename); synchronize() answers whether everything set is on disk, writing
//   again first when an earlier write failed. Setting a key to the value it
//   already holds is no change and writes nothing (unless a write failed).
// - Only property-list values are stored: a value holding a null, a
//   non-finite number or text that cannot be stored is refused (false, and
//   *error), and what was stored under the key stays as it was.
// - Every value taken is one the file can hold and read back equal (see
//   PropertyList), so what is set is what the next start reads.
// - A file that cannot be read as a dictionary property list is set aside
//   (renamed "<name>.corrupt", "<name>.corrupt.2", …), never deleted. When it
//   is well-formed XML with a top-level dictionary, every entry that still
//   reads is kept (and written to a new file at once); only the unreadable
//   entries are lost, and they stay in the file set aside. Otherwise the
//   store starts empty.
// - objectForKey tells presence from value: an absent key answers null Json,
//   while a stored NO answers false.
class NSUserDefaults : public NSObject {
public:
    static std::shared_ptr<NSUserDefaults> standardUserDefaults();
    // Drops the shared instance; the next standardUserDefaults() reads the file
    // again (a restart of the app, as far as the defaults go).
    static void resetStandardUserDefaults();

    explicit NSUserDefaults(std::string path);
    ~NSUserDefaults() override;

    // The Json view of the value (see PlistValue), or null when absent.
    Json objectForKey(const std::string& key) const;
    std::optional<PlistValue> propertyListForKey(const std::string& key) const;

    // Answer whether the value was taken (false: refused, nothing changed).
    bool setObject(const Json& value, const std::string& key, NSErrorPtr* error = nullptr);
    bool setPropertyList(const PlistValue& value, const std::string& key, NSErrorPtr* error = nullptr);
    void setBool(bool value, const std::string& key);
    void setInteger(long value, const std::string& key);
    bool setDouble(double value, const std::string& key, NSErrorPtr* error = nullptr);
    void removeObjectForKey(const std::string& key);

    // Reads with the device's coercions; an absent or non-matching value
    // answers NO / 0 / 0.0 / none.
    //   bool:    booleans; numbers other than 0; the strings "YES", "true"
    //            (any case) and numeric strings other than 0.
    //   integer: integers; booleans (0/1); reals truncated toward zero;
    //            numeric strings ("42", " 7 ", "3.9" -> 3).
    //   double:  numbers, booleans and numeric strings.
    //   string:  strings; numbers as their decimal text.
    bool boolForKey(const std::string& key) const;
    long integerForKey(const std::string& key) const;
    double doubleForKey(const std::string& key) const;
    std::optional<std::string> stringForKey(const std::string& key) const;
    // A JSON array / object, or null when absent or of another type.
    Json arrayForKey(const std::string& key) const;
    Json dictionaryForKey(const std::string& key) const;

    // Every entry, as a JSON object.
    Json dictionaryRepresentation() const;

    bool synchronize(NSErrorPtr* error = nullptr);

    // Several keys a step sets together, written as one flushed write: while
    // a batch lives, the changes its thread makes are taken in memory only
    // (readers see them at once); the first write of the file meanwhile
    // (synchronize() on any thread, a change from another thread) takes them
    // along, and the end of the batch writes what is still unwritten. Once the
    // batch is over, every change made in it is on disk, or that write failed
    // and synchronize() answers false and writes again, as after the failed
    // write of a single change. Batches of one thread nest; the outermost end
    // writes.
    class Batch {
    public:
        explicit Batch(std::shared_ptr<NSUserDefaults> defaults);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        std::shared_ptr<NSUserDefaults> defaults_;
    };

    const std::string& path() const { return path_; }

private:
    void loadLocked();
    bool writeLocked(NSErrorPtr* error);
    // Writes the change just made, unless this thread holds a batch.
    void changedLocked();
    std::optional<PlistValue> valueLocked(const std::string& key) const;

    const std::string path_;
    mutable std::mutex mutex_;
    PlistValue store_;  // always a dictionary
    PlistValue::Dictionary& values_;
    bool dirty_ = false;                      // changes not on disk: a failed write, or a batch's
    std::map<std::thread::id, int> batches_;  // open batches per thread
};
