#include "accessory/u_modularmath.h"

U64 U_MODULARMATH_ullFastModularExponentiate(U64 b, U64 e, U64 m) {
    if (e == 0) return 1;
    U64 res = 1;
    for (;;) {
        if (e & 1) res = (res * b) % m;
        e >>= 1;
        if (e == 0) return res;
        b = (b * b) % m;
    }
}

U64 U_MODULARMATH_ullModularExponentiate(U64 b, U64 e, U64 m) {
    if (e == 0) return 1;
    U64 res = b % m;
    for (U64 count = 1; count < e; count++) res = (res * b) % m;
    return res;
}

U64 U_MODULARMATH_ullModuloInverse(S64 e, S64 n) {
    if (e == 0) return 0;
    S64 r = n, new_r = e, d = 0, new_d = 1;
    while (new_r != 0) {
        const S64 q = r / new_r;
        const S64 t_r = r - q * new_r;
        r = new_r;
        new_r = t_r;
        const S64 t_d = d - q * new_d;
        d = new_d;
        new_d = t_d;
    }
    if (d < 0) d += n;
    return (U64)d;
}

U64 U_MODULARMATH_ullGCD(U64 a, U64 b) {
    for (;;) {
        if (b < a) {
            const U64 rem = a % b;
            if (rem == 0) return b;
            a = b;
            b = rem;
        } else {
            const U64 rem = b % a;
            if (rem == 0) return a;
            b = rem;
        }
    }
}

U64 U_MODULARMATH_ullLCM(U64 a, U64 b) {
    const U64 p = a * b;
    return p / U_MODULARMATH_ullGCD(a, b);
}
