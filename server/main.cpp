// kobanza-club: the club's game server and web server.
//   kobanza-club --config FILE              start both servers
//   kobanza-club --config FILE member ...   member administration

#include "admin.h"
#include "clubconfig.h"
#include "gameserver.h"
#include "membercheck.h"
#include "memberstore.h"
#include "noticefile.h"
#include "webserver.h"

#include <QCoreApplication>
#include <QTextStream>
#include <sys/stat.h>

using namespace kobanza::club;

int main(int argc, char **argv)
{
    // The plain Unix event loop: GLib's one keeps its socket watches in a
    // list, and a room of a thousand members would spend its time there.
    qputenv("QT_NO_GLIB", "1");
    // The database, its journal and whatever else the club writes hold
    // password hashes and members' names: owner only.
    umask(077);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kobanza-club"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    QTextStream in(stdin);

    QStringList args = QCoreApplication::arguments().mid(1);
    QString configPath;
    const qsizetype at = args.indexOf(QStringLiteral("--config"));
    if (at >= 0 && at + 1 < args.size()) {
        configPath = args[at + 1];
        args.remove(at, 2);
    }
    if (configPath.isEmpty()) {
        err << "usage: kobanza-club --config FILE [member ...]\n";
        return 2;
    }
    ClubConfig config;
    QString error;
    if (!ClubConfig::load(configPath, config, error)) {
        err << "kobanza-club: " << error << "\n";
        return 2;
    }
    MemberStore store(config.databasePath);
    if (!store.open(error)) {
        err << "kobanza-club: " << error << "\n";
        return 1;
    }
    if (!args.isEmpty())
        return runAdmin(args, config, store, in, out, err);

    MemberCheckLog checks;
    GameServer game(config, store, checks);
    WebServer web(config, store, checks);
    if (!game.listen(error) || !web.listen(error)) {
        err << "kobanza-club: " << error << "\n";
        return 1;
    }
    const NoticeFile notice = NoticeFile::build(config, game.port(), web.port());
    if (!notice.error.isEmpty()) {
        err << "kobanza-club: " << notice.error << "\n";
        return 1;
    }
    web.setNotice(notice.bytes());

    out << "kobanza-club: game server on " << config.gameAddress.toString() << " port " << game.port() << "\n"
        << "kobanza-club: web server on " << (web.secure() ? "https" : "http") << "://"
        << config.webAddress.toString() << ":" << web.port() << "/\n"
        << "kobanza-club: database " << config.databasePath << Qt::endl;
    return app.exec();
}
