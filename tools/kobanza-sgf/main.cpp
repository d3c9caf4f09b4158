// kobanza-sgf RECORD... [-o DIR]
// kobanza-sgf --board FILE
//
// Writes each record of the own format (".kbf") as SGF, beside the record
// or into DIR, under the record's name with ".sgf". The board size comes
// from the record's first line or from its line in the folder's index
// "kiftl.txt". Records that cannot be read are named with the reason; the
// exit status is 1 when any record failed, 2 for a wrong command line.
//
// With --board, reads an SGF file (any program's) and prints the final
// position of its main line: one row per line, top row first, "X" black,
// "O" white, "." empty. A damaged file prints what was read and says on
// stderr where it stopped; a file that cannot be read exits with 1.
#include "records/game_records.h"
#include "records/sgf_reader.h"
#include "records/sgf_writer.h"
#include "wire/cp932.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>

using namespace kobanza;

namespace {

QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

// The record's number as its index line shows it: "utikif2/kif17.kbf" is 2017.
int recordNumber(const QFileInfo &file)
{
    static const QRegularExpression name(QStringLiteral("^kif(\\d+)\\.kbf$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression folder(QStringLiteral("^utikif(\\d+)$"));
    const auto n = name.match(file.fileName());
    if (!n.hasMatch())
        return -1;
    const auto k = folder.match(file.absoluteDir().dirName());
    return n.captured(1).toInt() + (k.hasMatch() ? 1000 * k.captured(1).toInt() : 0);
}

QString indexLineFor(const QFileInfo &file)
{
    const int number = recordNumber(file);
    QFile index(file.absoluteDir().filePath(QStringLiteral("kiftl.txt")));
    if (number < 0 || !index.open(QIODevice::ReadOnly))
        return {};
    return IndexLineOf(cp932::decode(index.readAll()), number);
}

bool convert(const QString &path, const QString &outDir)
{
    const QFileInfo info(path);
    const RecordRead read = ReadOwnRecordFile(path);
    if (!read.record) {
        err() << path << QStringLiteral(": 読めません: ") << read.error << '\n';
        return false;
    }
    const int size = RecordBoardSize(*read.record, indexLineFor(info));
    int skipped = 0;
    const SgfRecord sgf = SgfFromOwnRecord(*read.record, size, &skipped);
    if (skipped > 0)
        err() << path << QStringLiteral(": 手として読めない行 %1 個を飛ばしました").arg(skipped) << '\n';
    const QDir dir(outDir.isEmpty() ? info.absolutePath() : outDir);
    const QString target = dir.filePath(info.completeBaseName() + QStringLiteral(".sgf"));
    QSaveFile out(target);
    const QByteArray bytes = SgfBytes(sgf);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        err() << path << QStringLiteral(": 書き込めません: ") << target << " (" << out.errorString() << ")\n";
        return false;
    }
    QTextStream(stdout) << target << '\n';
    return true;
}

int printBoard(const QString &path)
{
    QString error;
    const std::optional<SgfGame> game = ReadSgfFile(path, &error);
    if (!game) {
        err() << path << QStringLiteral(": 読めません: ") << error << '\n';
        return 1;
    }
    if (game->isDamaged())
        err() << path << QStringLiteral(": ") << game->damage << '\n';
    QTextStream(stdout) << BoardDiagram(PlayOut(*game));
    return 0;
}

const QString kUsage = QStringLiteral("使い方: kobanza-sgf 棋譜ファイル... [-o フォルダ]\n"
                                      "        kobanza-sgf --board SGFファイル\n");

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.value(0) == QStringLiteral("--board")) {
        if (args.size() != 2) {
            err() << kUsage;
            return 2;
        }
        return printBoard(args[1]);
    }
    QString outDir;
    QStringList records;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("-o")) {
            if (i + 1 >= args.size()) {
                err() << QStringLiteral("-o の後に出力先のフォルダを指定してください。\n");
                return 2;
            }
            outDir = args[++i];
        } else if (args[i] == QStringLiteral("-h") || args[i] == QStringLiteral("--help")) {
            QTextStream(stdout) << kUsage;
            return 0;
        } else {
            records << args[i];
        }
    }
    if (records.isEmpty()) {
        err() << kUsage;
        return 2;
    }
    if (!outDir.isEmpty() && !QDir().mkpath(outDir)) {
        err() << QStringLiteral("出力先のフォルダを作れません: ") << outDir << '\n';
        return 2;
    }
    int failed = 0;
    for (const QString &r : records)
        failed += convert(r, outDir) ? 0 : 1;
    if (failed > 0)
        err() << QStringLiteral("%1 / %2 個の棋譜を変換できませんでした。\n").arg(failed).arg(records.size());
    return failed > 0 ? 1 : 0;
}
