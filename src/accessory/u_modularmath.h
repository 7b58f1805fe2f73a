#pragma once
// Modular arithmetic on 64-bit words under the accessory authentication. Products are taken
// modulo 2^64 before each reduction, so results are the true ones while the values stay below
// 2^32. A modulus or divisor argument of 0 is outside the domain.

#include "runtime/types.h"

// b^e mod m by square and multiply; the base is not reduced before its first use; e = 0 gives 1.
U64 U_MODULARMATH_ullFastModularExponentiate(U64 b, U64 e, U64 m);
// The same by repeated multiplication with the unreduced base: for small exponents only.
U64 U_MODULARMATH_ullModularExponentiate(U64 b, U64 e, U64 m);
// The coefficient of e for the last non-zero remainder of the extended Euclidean algorithm,
// made non-negative: the inverse of e modulo n when the two share no factor. 0 for e = 0.
U64 U_MODULARMATH_ullModuloInverse(S64 e, S64 n);
U64 U_MODULARMATH_ullGCD(U64 a, U64 b);
// (a × b mod 2^64) / gcd(a, b).
U64 U_MODULARMATH_ullLCM(U64 a, U64 b);
