// Kobanza: the member client of the club.

#include "app/keychain_store.h"
#include "app/lobby_host.h"
#include "app/qt_desktop.h"
#include "app/qt_dialogs.h"
#include "app/qt_http_client.h"
#include "app/qt_sound.h"
#include "app/qt_timers.h"
#include "app/qt_transport.h"
#include "app/single_instance.h"
#include "app/window_switcher.h"
#include "files/data_directory.h"
#include "files/local_files.h"
#include "app/game_window_host.h"
#include "link/link.h"
#include "link/web_fetch.h"
#include "session/client_settings.h"
#include "signon/upgrader.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace kobanza;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Kobanza"));
    QApplication::setApplicationName(QStringLiteral("Kobanza"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kobanza"));
    InstallQtJapanese(app); // without the translation Qt's standard buttons stay in English
    QtDialogs dialogs;

    const QString directory = dataDirectoryPath();
    // An empty text means the directory is ready; any other text is shown and the program ends
    // with status 1 before any window opens.
    if (const QString problem = prepareDataDirectory(directory); !problem.isEmpty()) {
        dialogs.inform(problem);
        return 1;
    }
    // The directory holds the member's password when no credential store runs.
    QFile::setPermissions(directory, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // The lock file sits in the data directory, so a second run on the same directory stops here
    // with the "already running" message.
    SingleInstance instance(directory);
    if (!instance.acquire()) {
        dialogs.inform(SingleInstance::kAlreadyRunning);
        return 1;
    }

    const QString ini = QDir(directory).filePath(ClientSettings::kFileName);
    LocalFiles files(directory);
    QtTransport transport;
    QtHttpClient http;
    // A separate client for the upgrader: a get on one client abandons its pending reply, so web
    // fetches and upgrade downloads sharing one would cut each other off.
    QtHttpClient upgradeHttp;
    QtTimers timers;
    SystemClock clock;
    QtDesktop desktop;
    QtSound sound(files.path(QStringLiteral("sounds")));
    // Any non-empty KOBANZA_NO_KEYCHAIN keeps the password in the file store only.
    const bool useKeychain = qEnvironmentVariable("KOBANZA_NO_KEYCHAIN").isEmpty();
    KeychainCredentialStore credentials(files, directory, useKeychain);

    Link link(transport, dialogs, files);
    const ClientSettings settings = ClientSettings::load(ini);
    WebFetch web(http, link, settings.webCredentials);
    Upgrader upgrader(upgradeHttp, files, dialogs, desktop, settings.upgradePublicKey, settings.webCredentials);

    // The three trailing members start empty; sound is set next, as the pointer the lobby tests
    // for null before playing.
    AppContext context{files, link, web, timers, dialogs, clock, desktop, credentials, &upgrader, settings, {}, {}, {}};
    context.sound = &sound;
    WindowSwitcher switcher(context);
    QObject::connect(&switcher, &WindowSwitcher::quitRequested, &app, &QApplication::quit, Qt::QueuedConnection);
    // The switcher swaps windows, so closing the last one must not end the program; only
    // quitRequested does.
    QApplication::setQuitOnLastWindowClosed(false);

    switcher.setLobbyFactory(OpenLobbyWindow);
    switcher.setGameFactory(OpenGameWindow);
    // A game record given on the command line ("kobanza game.sgf") opens in
    // the record library; otherwise the program starts as always.
    const QStringList arguments = QApplication::arguments();
    // Only an existing regular file as first argument opens the library; a missing path, or no
    // argument, opens the start window.
    if (arguments.size() > 1 && QFileInfo(arguments.at(1)).isFile())
        switcher.openRecordLibrary(arguments.at(1));
    else
        switcher.openStart();
    return QApplication::exec();
}
