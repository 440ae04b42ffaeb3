#pragma once
#include <string>
#include <vector>

// The device model by its hardware machine identifier (the machine field of
// the system's uname record, "iPhone7,2"), read once per process and kept
// without a lock: the first call is made on the main thread.

const std::string& machineName();
// Whether machineName() is one of the identifiers (false for none).
bool machineNameInList(const std::vector<std::string>& names);

bool isSimulator();        // "i386", "x86_64"
bool isIPhone4();          // "iPhone3,1", "iPhone3,2", "iPhone3,3"
bool isIPhone4S();         // "iPhone4,1"
bool isIPhone4Or4S();      // either
bool isIPhone5();          // "iPhone5,1", "iPhone5,2"
bool isIPhone5C();         // "iPhone5,3", "iPhone5,4"
bool isIPhone5S();         // "iPhone6,1", "iPhone6,2"
bool isIPhone5Or5COr5S();  // any of the three
bool isIPhone6();          // "iPhone7,2"
bool isIPhone6Plus();      // "iPhone7,1"
bool isIPhone6S();         // "iPhone8,1"
bool isIPhone6SPlus();     // "iPhone8,2"

// Asks isSimulator and every model test from isIPhone4 to isIPhone6Plus in
// that order, discarding the answers.
void debugDevice();
