#pragma once
#include "access/Crypt.h"
#include "access/PasswordStore.h"
#include "access/ui/TfrmCambiaPassword.h"
#include "access/ui/TfrmPassword.h"
#include "app/ui/TfrmAvvio.h"
#include "common/Fixtures.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QtTest>

#include <sys/stat.h>

// The three switched windows the access windows hand over between, created
// into their global instances for one test, in a fresh program folder. The
// login window is shown and active, as at start-up.
struct AccessWindows {
    TestEnvironment env;

    explicit AccessWindows(bool showLogin = true)
    {
        frmPassword = new TfrmPassword;
        frmAvvio = new TfrmAvvio;
        frmCambiaPassword = new TfrmCambiaPassword;
        if (showLogin) {
            frmPassword->show();
            activate(frmPassword);
        }
    }
    ~AccessWindows()
    {
        delete frmCambiaPassword;
        delete frmAvvio;
        delete frmPassword;
        frmCambiaPassword = nullptr;
        frmAvvio = nullptr;
        frmPassword = nullptr;
    }
    AccessWindows(const AccessWindows &) = delete;
    AccessWindows &operator=(const AccessWindows &) = delete;

    // Makes w the active window, so that focus changes reach its boxes.
    static void activate(QWidget *w)
    {
        w->activateWindow();
        QApplication::setActiveWindow(w);
    }

    // Types text into w key by key; characters QTest has no key for (accented
    // letters, symbols) arrive as key events carrying only their text.
    static void type(QWidget *w, const QString &text)
    {
        for (const QChar ch : text) {
            if (ch.unicode() >= 32 && ch.unicode() < 127)
                QTest::keyClick(w, char(ch.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }

    // Puts in the store's place something that is no usable store: "fifo",
    // "folder", "device" (a link to a device) or "large" (a regular file of
    // more than 64 KiB). Returns the part of the reason the windows show.
    static QString makeUnusableStore(const QString &kind)
    {
        const QString path = PasswordStore::Path();
        const QString notRegular = QStringLiteral("non è un file normale");
        if (kind == QLatin1String("fifo"))
            return MakeNotRegular(path, NotRegular::Fifo) ? notRegular : QString();
        if (kind == QLatin1String("folder"))
            return MakeNotRegular(path, NotRegular::Folder) ? notRegular : QString();
        if (kind == QLatin1String("device"))
            return MakeNotRegular(path, NotRegular::LinkToDevice) ? notRegular : QString();
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        f.write("[Accesso]\nValore=0C55734A2FF744\n" + QByteArray(PasswordStore::MaxSize, ' '));
        return QStringLiteral("troppo grande");
    }

    static void unusableStores_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("folder") << "folder";
        QTest::newRow("link to a device") << "device";
        QTest::newRow("larger than 64 KiB") << "large";
    }

    // Stores the password as the change-password window would.
    static void storePassword(const QString &password)
    {
        PasswordStore::Write(CryptEncode(PasswordStore::StoredForm(password)));
    }
};
