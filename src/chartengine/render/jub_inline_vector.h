#pragma once
// A read-only sequence that holds a single element in place and more on the heap. Nearly every
// area of a chart tile is one ring of one chain, and a detailed tile builds thousands of them at
// load: in place, the ring and its chain cost no allocation of their own.

#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace JubLib {

template <typename T>
class JubInlineVector {
public:
    JubInlineVector() = default;
    explicit JubInlineVector(T one) : m_one(std::move(one)) {}
    // The single element made in place from args: no temporary to move in.
    template <typename... Args>
    explicit JubInlineVector(std::in_place_t, Args&&... args)
        : m_one(std::in_place, std::forward<Args>(args)...) {}
    explicit JubInlineVector(std::vector<T> many) {
        if (many.size() == 1)
            m_one.emplace(std::move(many.front()));
        else
            m_many = std::move(many);
    }

    const T* begin() const { return m_one ? &*m_one : m_many.data(); }
    const T* end() const { return begin() + size(); }
    size_t size() const { return m_one ? 1 : m_many.size(); }
    bool empty() const { return size() == 0; }
    const T& operator[](size_t i) const { return begin()[i]; }
    const T& at(size_t i) const {
        if (i >= size()) throw std::out_of_range("JubInlineVector::at");
        return begin()[i];
    }
    const T& front() const { return *begin(); }
    const T& back() const { return end()[-1]; }
    // A copy as a plain vector, for code that takes one.
    operator std::vector<T>() const { return std::vector<T>(begin(), end()); }  // NOLINT: on purpose

private:
    std::optional<T> m_one;
    std::vector<T> m_many;  // empty while m_one holds the element
};

}  // namespace JubLib
