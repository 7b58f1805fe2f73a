#pragma once
// Stand-in until the shared S-52 drawing assets are built: the process-wide instance and its
// clear, which the presentation calls whenever colours change. Holds nothing yet; counts clears.

namespace JubLib {

class JubS52SymbologyAssets {
public:
    static JubS52SymbologyAssets& instance();
    void clear() { m_clears++; }
    int clearCount() const { return m_clears; }

private:
    int m_clears = 0;
};

}  // namespace JubLib
