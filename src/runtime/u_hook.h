#pragma once
// A function an upper folder hands down to a lower one that must call it (docs/architecture.md,
// "Layers"): the upper folder sets it before any task starts; any task may call it. Called while
// unset, it does nothing and answers its result type's zero (FALSE, 0, null), so that a lower
// folder's code and tests run without the folders above it.
//
//     U_HOOK<void(POINT, POINT)> s_CursorDistance;   // constant-initialised: no start-up order
//     s_CursorDistance.vSet(T_NAV_vUpdateCursorDistAndBearing);
//     s_CursorDistance(boat, cursor);

#include <atomic>

template <typename Signature>
class U_HOOK;

template <typename R, typename... Args>
class U_HOOK<R(Args...)> {
public:
    using FUNCTION = R (*)(Args...);

    constexpr U_HOOK() = default;
    U_HOOK(const U_HOOK&) = delete;
    U_HOOK& operator=(const U_HOOK&) = delete;

    // Null unsets it.
    void vSet(FUNCTION pfn) { m_pfn.store(pfn); }
    FUNCTION pfnGet() const { return m_pfn.load(); }

    R operator()(Args... args) const {
        if (const FUNCTION pfn = m_pfn.load()) return pfn(args...);
        return R();
    }

private:
    std::atomic<FUNCTION> m_pfn{nullptr};
};
