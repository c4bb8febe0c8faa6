#pragma once
#include <QString>
#include <stdexcept>

// A failure whose message is meant for the user as it stands: message() keeps
// the text exactly, what() holds it in UTF-8. The error box shown for an
// exception that escapes a handler prefers message().
class MessageError : public std::runtime_error
{
public:
    explicit MessageError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};
