#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "Platform/CommonCrypto/CommonCryptor.h"
#include "Platform/CommonCrypto/PlatformCryptoLibrary.h"
#include "Platform/Foundation/NSData+Hex.h"
#include "TestBytes.h"

namespace {

struct KnownAnswer {
    const char* name;
    CCAlgorithm algorithm;
    CCOptions options;
    const char* key;
    std::optional<const char*> iv;
    const char* plain;
    const char* cipher;
};

const char* const kSP800Plain =
    "6bc1bee22e409f96e93d7e117393172a ae2d8a571e03ac9c9eb76fac45af8e51 "
    "30c81c46a35ce411e5fbc1191a0a52ef f69f2445df4f9b17ad2b417be66c3710";

const KnownAnswer kKnownAnswers[] = {
    {"DES ECB, classic worked example", kCCAlgorithmDES, kCCOptionECBMode, "133457799bbcdff1", std::nullopt,
     "0123456789abcdef", "85e813540f0ab405"},
    {"DES CBC, FIPS 81 example", kCCAlgorithmDES, 0, "0123456789abcdef", "1234567890abcdef",
     "4e6f77206973207468652074696d6520666f7220616c6c20", "e5c7cdde872bf27c43e934008c389c0f683788499a7c05f6"},
    {"DES CBC, zero IV, PKCS#7", kCCAlgorithmDES, kCCOptionPKCS7Padding, "3132333435363738", std::nullopt, "68656c6c6f",
     "ba16c6a0257125af"},
    {"AES-128 FIPS-197 C.1", kCCAlgorithmAES128, kCCOptionECBMode, "000102030405060708090a0b0c0d0e0f", std::nullopt,
     "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {"AES-128 SP 800-38A F.1.1 ECB", kCCAlgorithmAES128, kCCOptionECBMode, "2b7e151628aed2a6abf7158809cf4f3c",
     std::nullopt, kSP800Plain,
     "3ad77bb40d7a3660a89ecaf32466ef97 f5d3d58503b9699de785895a96fdbaaf "
     "43b1cd7f598ece23881b00e3ed030688 7b0c785e27e8ad3f8223207104725dd4"},
    {"AES-128 SP 800-38A F.2.1 CBC", kCCAlgorithmAES128, 0, "2b7e151628aed2a6abf7158809cf4f3c",
     "000102030405060708090a0b0c0d0e0f", kSP800Plain,
     "7649abac8119b246cee98e9b12e9197d 5086cb9b507219ee95db113a917678b2 "
     "73bed6b8e3c1743b7116e69e22229516 3ff1caa1681fac09120eca307586e1a7"},
};

std::optional<NSData> ivOf(const KnownAnswer& c) {
    return c.iv ? std::optional<NSData>(bytesFromHex(*c.iv)) : std::nullopt;
}

}  // namespace

TEST(CommonCryptorTest, KnownAnswersEncipherAndDecipher) {
    for (const auto& c : kKnownAnswers) {
        SCOPED_TRACE(c.name);
        const auto key = bytesFromHex(c.key);
        const auto plain = bytesFromHex(c.plain);
        const auto cipher = bytesFromHex(c.cipher);

        const auto encrypted = CCCrypt(kCCEncrypt, c.algorithm, c.options, key, ivOf(c), plain);
        ASSERT_EQ(encrypted.status, kCCSuccess);
        EXPECT_EQ(hexEncodedString(encrypted.data), hexEncodedString(cipher));

        const auto decrypted = CCCrypt(kCCDecrypt, c.algorithm, c.options, key, ivOf(c), cipher);
        ASSERT_EQ(decrypted.status, kCCSuccess);
        EXPECT_EQ(decrypted.data, plain);
    }
}

TEST(CommonCryptorTest, PKCS7PaddingAddsOneToOneBlockAndRoundTrips) {
    const struct {
        CCAlgorithm algorithm;
        CCOptions mode;
        std::size_t keySize;
        std::size_t blockSize;
    } ciphers[] = {
        {kCCAlgorithmDES, 0, kCCKeySizeDES, kCCBlockSizeDES},
        {kCCAlgorithmDES, kCCOptionECBMode, kCCKeySizeDES, kCCBlockSizeDES},
        {kCCAlgorithmAES128, 0, kCCKeySizeAES128, kCCBlockSizeAES128},
        {kCCAlgorithmAES128, kCCOptionECBMode, kCCKeySizeAES128, kCCBlockSizeAES128},
    };
    for (const auto& cipher : ciphers) {
        const NSData key(cipher.keySize, 0x5a);
        const CCOptions options = cipher.mode | kCCOptionPKCS7Padding;
        for (const std::size_t length :
             {std::size_t{0}, std::size_t{1}, std::size_t{5}, cipher.blockSize - 1, cipher.blockSize,
              cipher.blockSize + 1, 2 * cipher.blockSize, std::size_t{100}}) {
            SCOPED_TRACE(testing::Message()
                         << "algorithm " << cipher.algorithm << " options " << options << " length " << length);
            NSData plain(length);
            for (std::size_t i = 0; i < length; ++i) plain[i] = static_cast<std::uint8_t>(i * 7);

            const auto encrypted = CCCrypt(kCCEncrypt, cipher.algorithm, options, key, std::nullopt, plain);
            ASSERT_EQ(encrypted.status, kCCSuccess);
            EXPECT_EQ(encrypted.data.size(), (length / cipher.blockSize + 1) * cipher.blockSize);

            // Deciphered without removing the fill, the tail shows PKCS#7 bytes.
            const auto raw = CCCrypt(kCCDecrypt, cipher.algorithm, cipher.mode, key, std::nullopt, encrypted.data);
            ASSERT_EQ(raw.status, kCCSuccess);
            const std::size_t fill = encrypted.data.size() - length;
            EXPECT_EQ(NSData(raw.data.begin() + static_cast<long>(length), raw.data.end()),
                      NSData(fill, static_cast<std::uint8_t>(fill)));

            const auto decrypted = CCCrypt(kCCDecrypt, cipher.algorithm, options, key, std::nullopt, encrypted.data);
            ASSERT_EQ(decrypted.status, kCCSuccess);
            EXPECT_EQ(decrypted.data, plain);
        }
    }
}

TEST(CommonCryptorTest, DESOfFiveAndEightBytesGivesEightAndSixteen) {
    const auto key = dataFromString("k3y!8chr");
    const auto five =
        CCCrypt(kCCEncrypt, kCCAlgorithmDES, kCCOptionPKCS7Padding, key, std::nullopt, dataFromString("abcde"));
    const auto eight =
        CCCrypt(kCCEncrypt, kCCAlgorithmDES, kCCOptionPKCS7Padding, key, std::nullopt, dataFromString("abcdefgh"));
    EXPECT_EQ(five.data.size(), 8u);
    EXPECT_EQ(eight.data.size(), 16u);
}

TEST(CommonCryptorTest, InvalidParametersAreRejectedWithTheirStatus) {
    const NSData des(8, 1), aes(16, 1), eight(8, 2), sixteen(16, 2);
    const struct {
        const char* name;
        CCOperation operation;
        CCAlgorithm algorithm;
        CCOptions options;
        NSData key;
        std::optional<NSData> iv;
        NSData input;
        CCCryptorStatus status;
    } cases[] = {
        {"DES key of 7 bytes",
         kCCEncrypt,
         kCCAlgorithmDES,
         kCCOptionPKCS7Padding,
         NSData(7, 1),
         {},
         eight,
         kCCParamError},
        {"DES key of 9 bytes",
         kCCEncrypt,
         kCCAlgorithmDES,
         kCCOptionPKCS7Padding,
         NSData(9, 1),
         {},
         eight,
         kCCParamError},
        {"DES key, empty", kCCDecrypt, kCCAlgorithmDES, kCCOptionPKCS7Padding, NSData(), {}, eight, kCCParamError},
        {"AES key of 15 bytes",
         kCCEncrypt,
         kCCAlgorithmAES128,
         kCCOptionPKCS7Padding,
         NSData(15, 1),
         {},
         sixteen,
         kCCParamError},
        {"AES key of 32 bytes",
         kCCEncrypt,
         kCCAlgorithmAES128,
         kCCOptionPKCS7Padding,
         NSData(32, 1),
         {},
         sixteen,
         kCCParamError},
        {"DES IV of 16 bytes", kCCEncrypt, kCCAlgorithmDES, 0, des, NSData(16, 0), eight, kCCParamError},
        {"AES IV of 8 bytes", kCCEncrypt, kCCAlgorithmAES128, 0, aes, NSData(8, 0), sixteen, kCCParamError},
        {"unknown operation", 2, kCCAlgorithmDES, 0, des, {}, eight, kCCParamError},
        {"unknown option bit", kCCEncrypt, kCCAlgorithmDES, 0x4, des, {}, eight, kCCParamError},
        {"3DES is not offered", kCCEncrypt, 2, kCCOptionPKCS7Padding, NSData(24, 1), {}, eight, kCCUnimplemented},
        {"no such algorithm", kCCEncrypt, 99, kCCOptionPKCS7Padding, des, {}, eight, kCCParamError},
        {"unpadded input not whole blocks",
         kCCEncrypt,
         kCCAlgorithmAES128,
         kCCOptionECBMode,
         aes,
         {},
         NSData(15, 0),
         kCCAlignmentError},
        {"cipher text not whole blocks",
         kCCDecrypt,
         kCCAlgorithmDES,
         kCCOptionPKCS7Padding,
         des,
         {},
         NSData(12, 0),
         kCCAlignmentError},
        {"empty cipher text has no padding",
         kCCDecrypt,
         kCCAlgorithmDES,
         kCCOptionPKCS7Padding,
         des,
         {},
         NSData(),
         kCCDecodeError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = CCCrypt(c.operation, c.algorithm, c.options, c.key, c.iv, c.input);
        EXPECT_EQ(result.status, c.status);
        EXPECT_TRUE(result.data.empty());
    }
}

TEST(CommonCryptorTest, ECBModeIgnoresAnIV) {
    const NSData key(16, 3), plain(16, 4);
    const auto withoutIV = CCCrypt(kCCEncrypt, kCCAlgorithmAES128, kCCOptionECBMode, key, std::nullopt, plain);
    const auto withIV = CCCrypt(kCCEncrypt, kCCAlgorithmAES128, kCCOptionECBMode, key, NSData(3, 9), plain);
    ASSERT_EQ(withIV.status, kCCSuccess);
    EXPECT_EQ(withIV.data, withoutIV.data);
}

TEST(CommonCryptorTest, DecipheringWithAnotherKeyFailsOrGivesOtherBytes) {
    const auto plain = dataFromString("stored chat password");
    for (const CCAlgorithm algorithm : {kCCAlgorithmDES, kCCAlgorithmAES128}) {
        const std::size_t keySize = algorithm == kCCAlgorithmDES ? kCCKeySizeDES : kCCKeySizeAES128;
        const auto encrypted =
            CCCrypt(kCCEncrypt, algorithm, kCCOptionPKCS7Padding, NSData(keySize, 'a'), std::nullopt, plain);
        ASSERT_EQ(encrypted.status, kCCSuccess);
        for (std::uint8_t k = 'b'; k <= 'z'; ++k) {
            SCOPED_TRACE(testing::Message() << "algorithm " << algorithm << " key byte " << k);
            const auto decrypted =
                CCCrypt(kCCDecrypt, algorithm, kCCOptionPKCS7Padding, NSData(keySize, k), std::nullopt, encrypted.data);
            if (decrypted.ok()) {
                EXPECT_NE(decrypted.data, plain);
            } else {
                EXPECT_EQ(decrypted.status, kCCDecodeError);
                EXPECT_TRUE(decrypted.data.empty());
            }
        }
    }
}

TEST(CommonCryptorTest, OutputCapacityIsCheckedBeforeCiphering) {
    const auto key = dataFromString("12345678");
    // A 1024-byte buffer takes up to 1023 bytes enciphered with padding.
    EXPECT_EQ(
        CCCrypt(kCCEncrypt, kCCAlgorithmDES, kCCOptionPKCS7Padding, key, std::nullopt, NSData(1023, 1), 1024).status,
        kCCSuccess);
    const auto tooLong =
        CCCrypt(kCCEncrypt, kCCAlgorithmDES, kCCOptionPKCS7Padding, key, std::nullopt, NSData(1024, 1), 1024);
    EXPECT_EQ(tooLong.status, kCCBufferTooSmall);
    EXPECT_TRUE(tooLong.data.empty());

    // Input length plus one block, rounded down to whole blocks, always fits.
    for (std::size_t length = 0; length <= 24; ++length) {
        SCOPED_TRACE(length);
        EXPECT_EQ(CCCrypt(kCCEncrypt, kCCAlgorithmDES, kCCOptionPKCS7Padding, key, std::nullopt, NSData(length, 1),
                          (length + 8) / 8 * 8)
                      .status,
                  kCCSuccess);
    }

    // Deciphering needs room for the whole input, padding included.
    const auto encrypted = CCCrypt(kCCEncrypt, kCCAlgorithmDES, kCCOptionPKCS7Padding, key, std::nullopt, NSData(3, 1));
    EXPECT_EQ(CCCrypt(kCCDecrypt, kCCAlgorithmDES, kCCOptionPKCS7Padding, key, std::nullopt, encrypted.data, 7).status,
              kCCBufferTooSmall);
    EXPECT_EQ(CCCrypt(kCCDecrypt, kCCAlgorithmDES, kCCOptionPKCS7Padding, key, std::nullopt, encrypted.data, 8).data,
              NSData(3, 1));
}

TEST(CommonCryptorTest, WithoutTheLegacyProviderDESFailsAndAESStillWorks) {
    PlatformCryptoLibrary library("/nonexistent/ossl-modules");
    EXPECT_TRUE(library.hasDefaultProvider());
    EXPECT_FALSE(library.hasLegacyProvider());

    const auto des = CCCrypt(library, kCCEncrypt, kCCAlgorithmDES, kCCOptionPKCS7Padding, dataFromString("12345678"),
                             std::nullopt, dataFromString("secret"));
    EXPECT_EQ(des.status, kCCUnimplemented);
    EXPECT_TRUE(des.data.empty());

    const auto aes = CCCrypt(library, kCCEncrypt, kCCAlgorithmAES128, kCCOptionPKCS7Padding | kCCOptionECBMode,
                             NSData(16, 1), std::nullopt, dataFromString("secret"));
    EXPECT_EQ(aes.status, kCCSuccess);
    EXPECT_EQ(aes.data.size(), 16u);
}

TEST(CommonCryptorTest, TheSharedLibraryHasTheLegacyProvider) {
    EXPECT_TRUE(PlatformCryptoLibrary::shared().hasLegacyProvider());
}

// The legacy provider is loaded by the first DES call: threads that make it
// at once on a new context all get the cipher, and the same bytes.
TEST(CommonCryptorThreads, TheFirstDESCallsOfSeveralThreadsAllHaveTheCipher) {
    PlatformCryptoLibrary library;
    const NSData key = dataFromString("12345678");
    const NSData plain = dataFromString("secret");
    constexpr int kThreads = 8;
    std::vector<CCCryptResult> results(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            results[static_cast<std::size_t>(i)] =
                CCCrypt(library, kCCEncrypt, kCCAlgorithmDES, kCCOptionPKCS7Padding, key, std::nullopt, plain);
        });
    }
    for (auto& thread : threads) thread.join();
    const auto expected = CCCrypt(kCCEncrypt, kCCAlgorithmDES, kCCOptionPKCS7Padding, key, std::nullopt, plain);
    ASSERT_EQ(expected.status, kCCSuccess);
    for (const auto& result : results) {
        EXPECT_EQ(result.status, kCCSuccess);
        EXPECT_EQ(result.data, expected.data);
    }
    EXPECT_TRUE(library.hasLegacyProvider());
}
