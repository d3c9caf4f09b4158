/*
 * Holds the lobby's fixed texts as inline const QStrings, plus one QStringList, in
 * kobanza::lobbytext, grouped by the part of the lobby that shows them. Being inline, each text is
 * a single object shared by every file that includes the header. Some texts are sentence fragments
 * that callers join to a name or count at run time, so their wording must keep fitting that join.
 */
#pragma once

#include <QString>
#include <QStringList>

// What the lobby shows in its notices, questions, panels and table rows;
// its parts and its tests name the texts from here.
namespace kobanza::lobbytext {

// Notices that end or refuse the stay in the room.
inline const QString kRestricted = QStringLiteral("ある理由で貴方の利用を制限しております。事務局までご連絡ください。");
inline const QString kDuplicateLogin = QStringLiteral("このＩＤで既に入室されていますので、入室出来ません。");
// The member check of this sign-on is too old to enter a room.
inline const QString kSignOnAgain = QStringLiteral("前回の会員確認から時間が経ちましたので、入室出来ません。「終  "
                                                   "了」をクリックし、もう一度「開  始」からお入りください。");
inline const QString kIdDeleted =
    QStringLiteral("ＩＤが抹消されていますので入室出来ません。事務局までご連絡ください。");
// Two adjacent literals inside one QStringLiteral join into a single string; the same holds for
// kSignOnAgain and kConditionsHelp.
inline const QString kManipulation = QStringLiteral("地の手計算による故意勝ち操作の累計が１０局に達しましたので、今後は"
                                                    "対局できません。解消するには事務局にご連絡ください。");
inline const QString kNoTournament = QStringLiteral("大会は挙行されていません。前回大会の成績だけは見れます。");
inline const QString kNoLeague = QStringLiteral("ﾘｰｸﾞ戦は挙行されていません。前回ﾘｰｸﾞ戦の成績だけは見れます。");
inline const QString kReleaseFirst = QStringLiteral("解除を押してから退室して下さい。");
inline const QString kCannotConnect = QStringLiteral("対局サーバに接続出来ません。終了してください。");

// Lobby talk.
inline const QString kPartnerClosed = QStringLiteral("相手の方が会話を閉じました。");
// LobbyTalk::handle appends this directly to the sender's entrant name, with no blank between.
inline const QString kTalkRequest = QStringLiteral("さんから会話の申し込みがあります。");
// Shown by openPrivateTalk and openRoomTalk when hasOwnId fails.
inline const QString kNoTalkWithoutId = QStringLiteral("会員ＩＤをお持ちでない方は会話できません。");

// The general room's board sizes.
inline const QString kBoardSizeCaption = QStringLiteral("碁盤選択：");

// The pair-go tables.
inline const QString kPairAskingPartner = QStringLiteral("ペア相手に同意を取ります。");
// Begins mid-sentence, so a name has to stand in front of it.
inline const QString kPairConsentQuestion =
    QStringLiteral("さんよりペアの申し入れがあります。受けますか？。「はい」か「いいえ」を返事してください。");
inline const QString kPairConsentGiven = QStringLiteral("ペアの同意が得られました｡");
inline const QString kPairConsentRefused = QStringLiteral("ペアの同意が得られませんでした｡");
inline const QString kPairPartnerGone = QStringLiteral("既に相手が退席していますので一旦解除します。");
inline const QString kPairNoReaction = QStringLiteral("相手の反応がありません。");
inline const QString kPairGameStarts = QStringLiteral("４人揃いましたので対局に入ります。");
inline const QString kWaitForReaction = QStringLiteral("相手から反応があるまで待って下さい。");

// Rankings.
inline const QString kReleaseForRankings = QStringLiteral("ランキングを見るときは対局待ちを解除してください。");
// openRankings shows this for the games ranking and kReleaseForRankings for the other modes, both
// while the member is waiting.
inline const QString kReleaseWaiting = QStringLiteral("対局待ちを解除してください。");

// Waiting and applying.
inline const QString kCongested = QStringLiteral("チャンネル輻輳状態ですので、一旦解除します。");
inline const QString kFirstWaiting = QStringLiteral("先着待ちがありますので、一旦解除します。");
inline const QString kFirstApplied = QStringLiteral("先着がありました。一旦解除します。");
inline const QString kReleaseBeforeApplying = QStringLiteral("対局待ちを一旦解除してください。");
inline const QString kWishNotMet = QStringLiteral("相手の希望相手の条件に合いません。");
// Begins with a counter word, so a count has to stand in front of it.
inline const QString kInARow = QStringLiteral("回連続で申し込みは出来ませんので対局待ち出してください。");
inline const QString kSameOpponentDone =
    QStringLiteral("過去に既に規定の対局をしていますので、この方とは対局出来ません。");
inline const QString kSelectAdjourned = QStringLiteral("打掛け棋譜を選択して下さい。");
// applyForResumption shows this when no adjourned file exists, and kWrongAdjourned when files
// exist but none names the waiting member.
inline const QString kNoAdjourned = QStringLiteral("打掛け棋譜の保存がありません。");
inline const QString kWrongAdjourned = QStringLiteral("打掛けの相手が違います。");
inline const QString kNoReaction = QStringLiteral("相手からの反応がありませんので中止します。");
inline const QString kNoAnswer = QStringLiteral("相手から応答がありませんので解除します。");
inline const QString kNotAccepted = QStringLiteral("対局が受け入れられませんでしたので、対局表示画面に戻ります。");
inline const QString kReasonFollows = QStringLiteral("理由は以下の通りです。");
inline const QString kTheirDirection =
    QStringLiteral("相手の碁盤方向が同方向に設定されていますので、この方とは対局できません。");
inline const QString kYourDirection =
    QStringLiteral("貴方の碁盤方向が同方向に設定されていますので、この方とは対局できません。");
inline const QString kApplying = QStringLiteral("対局を申し込みます。");
inline const QString kConditionsHeading = QStringLiteral("相手から出された対局条件は次のとおりです。");
inline const QString kConditionsHelp = QStringLiteral("この条件でよければ「ＯＫ」を、変更したい場合は「変更」を、対局そ"
                                                      "のものを断る場合は「ＮＯ」をクリックしてください。");
// Begins with a particle that follows a name, so the applicant's name goes in front.
inline const QString kApplicationQuestion = QStringLiteral("より対局の申し込みがあります。よろしいですか？");
// Three default reasons in a fixed order; code that picks one by index depends on that order.
inline const QStringList kDefaultReasons = {QStringLiteral("ちょっとレベルが違いそうなので申し訳ありません。"),
    QStringLiteral("約束した方を待っていますので申し訳ありません。"),
    QStringLiteral("申し訳ありませんが自分の希望に合いません。")};
// Windows this lobby cannot open yet: their entries stay disabled.
inline const QString kReviewNotBuiltYet = QStringLiteral("検討の画面はまだ用意されていません。");

// Watching a game.
inline const QString kNoWatching = QStringLiteral("この対局は観戦出来ません。");
inline const QString kWatcherLabel = QStringLiteral("あなたは観戦者です。");

} // namespace kobanza::lobbytext
