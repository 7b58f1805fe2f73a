#pragma once
// Coefficients of the magnetic model to degree and order 12, epoch 2020.0, already multiplied by
// their Schmidt semi-normalisation factors: g(n, m) at [m][n], h(n, m) at [n][m - 1].
// Generated at build time from data/WMM2020.COF by tools/gen_wmm.py.

extern const double WMM_c[13][13];   // nT
extern const double WMM_cd[13][13];  // nT per year
