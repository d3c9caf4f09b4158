#pragma once

#include <QString>
#include <QStringList>

namespace kobanza {

// The desktop around the program: the web browser, starting programs and
// composing mail.
class Desktop {
public:
    virtual ~Desktop() = default;
    virtual void openUrl(const QString &url) = 0;
    // Starts a program on its own; false when it could not be started.
    virtual bool startProgram(const QString &path) = 0;
    // Opens a new message in the member's mail program with these files
    // attached, for him to address and send; nothing is sent here. False
    // when no mail program could be started.
    virtual bool composeMail(const QStringList &attachments) { (void)attachments; return false; }
};

} // namespace kobanza
