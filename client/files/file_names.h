/*
 * Names every data file and record folder the program reads or writes, relative to the data
 * directory, so all code reaches a file through one constant. Each is an inline const at namespace
 * scope, so every translation unit that includes this header shares one object per name. The
 * values are the names on disk. Changing one makes the program look for a different file, and
 * files already written under the old name are no longer found.
 */
#pragma once

#include <QString>

// The names of the program's data files, relative to the data directory.
namespace kobanza::files {

// Identity and login
inline const QString UserId = QStringLiteral("gaswid.txt");
inline const QString UserPassword = QStringLiteral("gaswpw.txt");
inline const QString HandleName = QStringLiteral("egmaasn.txt");
inline const QString GradeText = QStringLiteral("gasdan.txt");
inline const QString Points = QStringLiteral("ymkscr.txt");
inline const QString RankNo = QStringLiteral("gasrank.txt");
inline const QString RecordText = QStringLiteral("shouhai.txt");
inline const QString FullName = QStringLiteral("gashonmei.txt");
inline const QString NewMember = QStringLiteral("sinkikaiin.txt");       // marker
inline const QString IdChanged = QStringLiteral("idhenkou.txt");         // marker
inline const QString AskGrade = QStringLiteral("danentry.txt");          // marker
inline const QString Profile = QStringLiteral("profil.txt");
inline const QString ProfileSent = QStringLiteral("profilsnd.txt");      // marker

// Server addresses and web settings
inline const QString WebBase = QStringLiteral("urladdress.txt");
// Ranking and general addresses each have three names here: the current one, a spare and a
// previous one.
inline const QString RankingAddress = QStringLiteral("chokon.txt");
inline const QString GeneralAddress = QStringLiteral("taikif.txt");
inline const QString RankingSpareAddress = QStringLiteral("yobirasv.txt");
inline const QString GeneralSpareAddress = QStringLiteral("yobigrsv.txt");
inline const QString PreviousRankingAddress = QStringLiteral("preraad.txt");
inline const QString PreviousGeneralAddress = QStringLiteral("pregrad.txt");
inline const QString HostOverride = QStringLiteral("nokohc.txt");
inline const QString ServerPort = QStringLiteral("tolvar.txt");
inline const QString ClubRoomKey = QStringLiteral("roomkey.txt");
inline const QString ClubRoom = QStringLiteral("doukoukairoom.txt");
inline const QString JidoMiss = QStringLiteral("jidomiss.txt");
inline const QString JidoGood = QStringLiteral("jidogood.txt");

// Notices and panels
inline const QString UrgentNotice = QStringLiteral("kyuukoku.txt");
inline const QString UrgentNoticeSeen = QStringLiteral("kyuukokudsp.txt");   // marker
inline const QString StartGuideSeen = QStringLiteral("f1setumei.txt");      // marker
inline const QString LobbyGuideSeen = QStringLiteral("f3setumei.txt");      // marker
inline const QString GameGuideSeen = QStringLiteral("f5setumei.txt");       // marker
inline const QString CloseSocketLater = QStringLiteral("wsnoclose.txt");    // marker
inline const QString Refusers = QStringLiteral("kotowaribito.txt");

// Display and play settings
inline const QString BoardColour = QStringLiteral("gobancolor.txt");
// LoadWindowBackground reads this file as three integers (red, green, blue) at indexes 0 to 2,
// each 0 to 255. If any one is missing or out of range, the default colour is kept whole.
inline const QString BackgroundColour = QStringLiteral("haikeicolor.txt");
inline const QString BoardPattern = QStringLiteral("gobanmoyou.txt");
// Read as one integer at index 0. Any value other than 1 or 2 gives the plain colour (0).
inline const QString BackgroundPattern = QStringLiteral("haikeimoyou.txt");
inline const QString StoneType = QStringLiteral("isitype.txt");
inline const QString StonesInColour = QStringLiteral("isicolor.txt");       // marker
inline const QString BoardSize = QStringLiteral("bansize.txt");
inline const QString ClockPress = QStringLiteral("tokeiosi.txt");
inline const QString BoardSameDirection = QStringLiteral("gobandouhoukou.txt"); // marker
inline const QString ChatRefusal = QStringLiteral("chatkyohi.txt");
inline const QString RecordFormat = QStringLiteral("kifkeisiki.txt");
inline const QString RemovableDrive = QStringLiteral("gasfdd.txt");
inline const QString FirstRunMonth = QStringLiteral("tuki.txt");

// Tournament
inline const QString TournamentClass = QStringLiteral("taikaiclass.txt");
inline const QString TournamentEndMonth = QStringLiteral("taikaiowarituki.txt");
inline const QString TournamentEndDay = QStringLiteral("taikaiowariday.txt");
inline const QString TournamentTable = QStringLiteral("taikaitaisenhyo.txt");

// Points history
inline const QString PointsHistory = QStringLiteral("grfdata.txt");

// Phrase lists
inline const QString GamePhrases = QStringLiteral("nmsg.txt");
inline const QString LobbyPhrases = QStringLiteral("lobykaiwa.txt");
inline const QString WatchingPhrases = QStringLiteral("kansenkaiwa.txt");
inline const QString PhraseScratch = QStringLiteral("dmymsg.txt");

// Interrupted games and results not yet reported
inline const QString PendingGame = QStringLiteral("pendic.txt");
inline const QString AbandonedGameCredentials = QStringLiteral("idpw.txt");
inline const QString InterruptedGame = QStringLiteral("utitugijouhou.txt");
inline const QString ResumeFailed = QStringLiteral("utitugifail.txt");
inline const QString GameInProgress = QStringLiteral("taikyokch.txt");
inline const QString LastOpponent = QStringLiteral("lastaite.txt");
inline const QString UnreportedResult = QStringLiteral("defaultkb.txt");
inline const QString UnreportedResultName = QStringLiteral("handlename.txt");
inline const QString ScoreNotRecorded = QStringLiteral("scrnorec.txt");
inline const QString ClockState = QStringLiteral("tokei.txt");
// Three separate names, one for each numbered adjourned game.
inline const QString AdjournedGame1 = QStringLiteral("utikake1.txt");
inline const QString AdjournedGame2 = QStringLiteral("utikake2.txt");
inline const QString AdjournedGame3 = QStringLiteral("utikake3.txt");

// Lobby lists
inline const QString ResultsByOpponent = QStringLiteral("aitebetu.txt");
inline const QString OpponentCount = QStringLiteral("aitekai.txt");
inline const QString RatingIdNotice = QStringLiteral("ratid.txt");
inline const QString GradeIdNotice = QStringLiteral("grtid.txt");
inline const QString OwnGraph = QStringLiteral("oregrf.txt");
inline const QString ProfileCount = QStringLiteral("prpkai.txt");
inline const QString NoReason = QStringLiteral("noriyuu.txt");

// Record folders and their index files
inline const QString OwnRecordsFolder = QStringLiteral("utikif");
inline const QString WatchedRecordsFolder = QStringLiteral("kankif");
inline const QString ArrangedRecordsFolder = QStringLiteral("sakkif");
inline const QString SavedRecordCount = QStringLiteral("hozonkifsuu.txt");
inline const QString RecordIndex = QStringLiteral("kiftl.txt");
inline const QString RecordCount = QStringLiteral("kaisu.txt");

} // namespace kobanza::files
