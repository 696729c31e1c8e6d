#pragma once

#include <QList>
#include <QString>

namespace jm {

// The two query keys of the English-name service for a Chinese given name: the first pinyin letter
// of its first character, widened for the letters whose sound English spells in two ways (a → a/i,
// q → ch/q, x → sh/x …). Both are empty for a given name of three characters or more.
struct EnglishNameKeys {
    QString key1;
    QString key2;
};

// key1 and key2 for one pinyin letter (InitialMap); any other letter gives itself twice.
EnglishNameKeys InitialMap(QChar letter);
// The keys for a given name as typed (spaces are dropped first).
EnglishNameKeys EnglishNameKeysFor(const QString &given);

enum class EnglishNameSex { Boy, Girl, Neutral };
// The service's word for the leaning: "男", "女", "中性".
QString EnglishNameSexWord(EnglishNameSex sex);
// The leaning from its caption "男性化", "女性化" or "中性化"; false for anything else.
bool EnglishNameSexFromCaption(const QString &caption, EnglishNameSex *sex);

// The lookup address below the data service's base.
QString EnglishNameQueryPath(const EnglishNameKeys &keys, EnglishNameSex sex);

// Length range of the window: the two combos offer 3 … 20.
inline constexpr int kEnglishNameMinLength = 3;
inline constexpr int kEnglishNameMaxLength = 20;

struct EnglishNameRow {
    QString name;    // spaces removed
    QString reading; // 中文读音
    QString extra;   // 来源、名人 and the service's extra information, each followed by a space
};

// The rows of a service reply ("<br>" counts as "/"; a row is a line of more than five fields),
// keeping names whose length lies in [minLength, maxLength], in reply order.
QList<EnglishNameRow> ParseEnglishNameReply(const QString &reply, int minLength, int maxLength);

// The page the window shows: the built-in template with one table row per name.
QString EnglishNamePage(const QList<EnglishNameRow> &rows);

// File names in WorkDir: the result page and the background picture it uses.
inline constexpr char16_t kEnglishNamePageFile[] = u"ename.htm";
inline constexpr char16_t kEnglishNameBackground[] = u"backpic2.gif";

// The messages of the window (and of the command line).
inline constexpr char16_t kEnglishNameEmptyGiven[] =
    u"请输入宝宝的中文名，以便根据读音生成对应的英文名！如果还没有取好中文名，可以取好后再使用取英文名功能。";
inline constexpr char16_t kEnglishNameUnreachable[] = u"连接服务器失败，请检查您的网络！";

} // namespace jm
