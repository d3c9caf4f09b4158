#pragma once

// Finding a window's controls by their names, and writing its picture to
// the test program's screenshot folder (KOBANZA_SCREENSHOT_DIR) for review.

#include "gui_application.h"

#include <QDir>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

namespace kobanza::testing {

template <typename W = QWidget>
W *control(const QObject &window, const QString &name)
{
    return window.findChild<W *>(name);
}

#ifdef KOBANZA_SCREENSHOT_DIR
// The layout first follows what changed; a picture that cannot be written
// fails the test.
inline void screenshot(QWidget &window, const QString &name)
{
    QApplication::processEvents();
    QDir().mkpath(QStringLiteral(KOBANZA_SCREENSHOT_DIR));
    const QString path = QStringLiteral(KOBANZA_SCREENSHOT_DIR) + u'/' + name + QStringLiteral(".png");
    EXPECT_TRUE(window.grab().save(path)) << path.toStdString();
}
#endif

} // namespace kobanza::testing
