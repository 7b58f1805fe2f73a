/*
 * Holds an exception's text in one of two ways: errorMessage points at a literal, or it is null
 * and m_ownedMessage holds the bytes. what() chooses by that pointer alone, so a constructor must
 * set exactly one of the two. JubTideCurrentException has the literal form only.
 */
#include "chartengine/files/jub_exception.h"

namespace JubLib {

namespace {

// A copy that owns its bytes; never a null array, so that what() can tell owned texts apart.
QByteArray ownedText(const QByteArray& bytes) {
    QByteArray copy(bytes.constData(), bytes.size());
    if (copy.isNull()) copy = QByteArray("");
    return copy;
}

}  // namespace

JubException::JubException() noexcept : errorMessage("JubException") {}

// A null message becomes the empty text, because a null errorMessage would send what() to the
// owned bytes.
JubException::JubException(const char* message) noexcept : errorMessage(message ? message : "") {}

JubException::JubException(const QString& message)
    : errorMessage(nullptr), m_ownedMessage(ownedText(message.toLatin1())) {}

// The bytes are taken as they are, without conversion; a NUL inside them ends the text that what()
// shows.
JubException::JubException(const std::string& message)
    : errorMessage(nullptr),
      m_ownedMessage(ownedText(QByteArray(message.data(), (qsizetype)message.size()))) {}

JubException::~JubException() = default;

const char* JubException::what() const noexcept {
    return errorMessage ? errorMessage : m_ownedMessage.constData();
}

JubNotImplementedException::JubNotImplementedException() noexcept : errorMessage("Not implemented yet!") {}

JubNotImplementedException::JubNotImplementedException(const char* message) noexcept
    : errorMessage(message ? message : "") {}

JubNotImplementedException::JubNotImplementedException(const QString& message)
    : errorMessage(nullptr), m_ownedMessage(ownedText(message.toLatin1())) {}

JubNotImplementedException::JubNotImplementedException(const std::string& message)
    : errorMessage(nullptr),
      m_ownedMessage(ownedText(QByteArray(message.data(), (qsizetype)message.size()))) {}

JubNotImplementedException::~JubNotImplementedException() = default;

const char* JubNotImplementedException::what() const noexcept {
    return errorMessage ? errorMessage : m_ownedMessage.constData();
}

JubTideCurrentException::JubTideCurrentException(const char* message) noexcept
    : errorMessage(message ? message : "") {}

JubTideCurrentException::~JubTideCurrentException() = default;

const char* JubTideCurrentException::what() const noexcept {
    // Not null: the constructor replaced a null message with an empty one.
    return errorMessage;
}

}  // namespace JubLib
