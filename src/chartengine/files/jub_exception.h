#pragma once
// The chart engine's exceptions: each carries one fixed text. None derives from another, so a
// handler for JubException catches neither of the other two; std::exception catches all three.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <exception>
#include <string>

namespace JubLib {

class JubException : public std::exception {
public:
    JubException() noexcept;
    // A literal that lives for the whole run: referred to, not copied.
    explicit JubException(const char* message) noexcept;
    // Texts made at run time are kept as an owned Latin-1 copy that every copy of the
    // exception shares, so what() stays valid after the string is gone.
    explicit JubException(const QString& message);
    explicit JubException(const std::string& message);
    ~JubException() override;
    const char* what() const noexcept override;

private:
    const char* errorMessage;
    QByteArray m_ownedMessage;
};

class JubNotImplementedException : public std::exception {
public:
    JubNotImplementedException() noexcept;
    explicit JubNotImplementedException(const char* message) noexcept;
    explicit JubNotImplementedException(const QString& message);
    explicit JubNotImplementedException(const std::string& message);
    ~JubNotImplementedException() override;
    const char* what() const noexcept override;

private:
    const char* errorMessage;
    QByteArray m_ownedMessage;
};

// Thrown by the tide and current tables; only ever with a literal.
class JubTideCurrentException : public std::exception {
public:
    explicit JubTideCurrentException(const char* message) noexcept;
    ~JubTideCurrentException() override;
    const char* what() const noexcept override;

private:
    const char* errorMessage;
};

}  // namespace JubLib
