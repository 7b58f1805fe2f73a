#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "accessory/u_authentication.h"
#include "accessory/u_modularmath.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"
#include "runtime/h_memory.h"

namespace {

TEST(ModularMath, SmallCases) {
    const struct {
        U64 b, e, m, r;
    } powers[] = {{5, 0, 1, 1}, {0, 0, 7, 1}, {4, 13, 497, 445}, {2, 10, 1000, 24}, {7, 1, 5, 2}};
    for (const auto& c : powers) {
        EXPECT_EQ(U_MODULARMATH_ullFastModularExponentiate(c.b, c.e, c.m), c.r) << c.b << "^" << c.e;
        EXPECT_EQ(U_MODULARMATH_ullModularExponentiate(c.b, c.e, c.m), c.r) << c.b << "^" << c.e;
    }
    // The square of a base of 2^32 or more wraps before it is reduced: not the true power.
    const U64 big = (1ull << 32) + 3;
    EXPECT_EQ(U_MODULARMATH_ullFastModularExponentiate(big, 2, 1000003), ((big * big) % 1000003));
    EXPECT_NE(U_MODULARMATH_ullFastModularExponentiate(big, 2, 1000003), (U64)((unsigned __int128)big * big % 1000003));
    EXPECT_EQ(U_MODULARMATH_ullModuloInverse(0, 7), 0u);
    EXPECT_EQ(U_MODULARMATH_ullModuloInverse(3, 7), 5u);
    EXPECT_EQ(U_MODULARMATH_ullModuloInverse(4, 8), 1u);
    EXPECT_EQ(U_MODULARMATH_ullGCD(12, 18), 6u);
    EXPECT_EQ(U_MODULARMATH_ullGCD(7, 7), 7u);
    EXPECT_EQ(U_MODULARMATH_ullLCM(4, 6), 12u);
}

// pow and math.gcd of python over random values, bases of 2^32 and more among them.
TEST(ModularMath, AgreesWithPython) {
    std::mt19937_64 rng(130);
    tessix_test::TempDir dir;
    {
        std::ofstream out(dir.file("cases.txt"));
        for (int i = 0; i < 3000; i++) {
            const U64 m = (rng() >> 32) | 2;
            const U64 b = i % 3 == 0 ? rng() : rng() >> 32;
            const U64 e = i % 5 == 0 ? rng() % 100 : rng();
            out << "pow " << b << " " << e << " " << m << " " << U_MODULARMATH_ullFastModularExponentiate(b, e, m)
                << "\n";
            const U64 s = (rng() >> 33) + 1;
            out << "pow " << (b >> 32) << " " << (e % 300) << " " << s << " "
                << U_MODULARMATH_ullModularExponentiate(b >> 32, e % 300, s) << "\n";
            const U64 a = (rng() >> (i % 40)) + 1, c = (rng() >> (i % 37)) + 1;
            out << "gcd " << a << " " << c << " " << U_MODULARMATH_ullGCD(a, c) << "\n";
            out << "lcm " << a << " " << c << " " << U_MODULARMATH_ullLCM(a, c) << "\n";
            const S64 n = (S64)(rng() >> 34) + 2, x = (S64)((U64)rng() % (U64)n);
            out << "inv " << x << " " << n << " " << U_MODULARMATH_ullModuloInverse(x, n) << "\n";
        }
    }
    const std::string cmd = "python3 '" + std::string(tessix_test::kSourceDir) +
                            "/tests/accessory/modmath_reference.py' '" + dir.file("cases.txt") + "'";
    EXPECT_EQ(system(cmd.c_str()), 0);
}

bool prime(U64 p) {
    for (U64 d = 2; d * d <= p; d++)
        if (p % d == 0) return false;
    return p > 1;
}

// Ten key pairs of the test's own, written as the provisioning file.
struct Keys {
    RSA_PrivateKey k[U_AUTHENTICATION_KEYS];
    explicit Keys(const std::string& folder) {
        std::mt19937 rng(24);
        std::ofstream f(folder + "/" U_AUTHENTICATION_KEY_FILE);
        f << "# index modulus public private\n";
        for (int i = 0; i < U_AUTHENTICATION_KEYS; i++) {
            U64 p, q, e = 65537, phi;
            do {
                do p = 40000 + rng() % 25000; while (!prime(p));
                do q = 40000 + rng() % 25000; while (!prime(q) || q == p);
                phi = (p - 1) * (q - 1);
            } while (U_MODULARMATH_ullGCD(e, phi) != 1);
            k[i] = {e, p * q, U_MODULARMATH_ullModuloInverse((S64)e, (S64)phi)};
            f << i << " " << k[i].n << " " << k[i].e << " " << k[i].d << "\n";
        }
    }
};

class Authentication : public ::testing::Test {
protected:
    void SetUp() override {
        tessix_test::vInitRuntime();
        setenv("TESSIX_CWD", m_dir.path().c_str(), 1);
    }
    void TearDown() override { unsetenv("TESSIX_CWD"); }
    tessix_test::TempDir m_dir;
};

TEST_F(Authentication, AnswersEveryKeysChallenge) {
    const Keys keys(m_dir.path());
    std::mt19937_64 rng(1);
    for (int k = 0; k < U_AUTHENTICATION_KEYS; k++) {
        for (int i = 0; i < 20; i++) {
            const U64 r = rng() % keys.k[k].n;
            U64* challenge = U_AUTHENTICATION_ullConvertToCiphertext(k, 1, &r);
            ASSERT_NE(challenge, nullptr);
            EXPECT_EQ(*challenge, U_MODULARMATH_ullFastModularExponentiate(r, keys.k[k].e, keys.k[k].n));
            U64* answer = U_AUTHENTICATION_ullConvertToPlaintext(k, 1, challenge);
            ASSERT_NE(answer, nullptr);
            EXPECT_EQ(*answer, r) << "key " << k;
            H_MEMORY_vFree(challenge);
            H_MEMORY_vFree(answer);
        }
    }
    U64* a = U_AUTHENTICATION_ullGetRandomPlaintext(4, 5);
    U64* b = U_AUTHENTICATION_ullGetRandomPlaintext(4, 5);
    ASSERT_TRUE(a && b);
    for (int i = 0; i < 5; i++) EXPECT_LT(a[i], keys.k[4].n);
    H_MEMORY_vFree(a);
    H_MEMORY_vFree(b);
}

TEST_F(Authentication, RefusesWhatItCannotAnswer) {
    const U64 c = 12345;
    EXPECT_EQ(U_AUTHENTICATION_ullConvertToPlaintext(0, 1, &c), nullptr);  // no key file yet
    const Keys keys(m_dir.path());
    for (int k : {-1, 10, 1000}) EXPECT_EQ(U_AUTHENTICATION_ullConvertToPlaintext(k, 1, &c), nullptr) << k;
    EXPECT_EQ(U_AUTHENTICATION_ullConvertToPlaintext(0, 0, &c), nullptr);
    unsetenv("TESSIX_CWD");
    EXPECT_EQ(U_AUTHENTICATION_ullConvertToPlaintext(0, 1, &c), nullptr);
    EXPECT_EQ(U_AUTHENTICATION_ullGetRandomPlaintext(0, 1), nullptr);
}

}  // namespace
