// The secrets of log_secrets.h. Every log line passes through MaskSecrets, so the search is one
// pass over the text with a filter on the two characters at each place: most places are passed
// over after one table look-up, and only the few where a secret could start are compared.
#include "core/log_secrets.h"

#include <QUrl>
#include <algorithm>
#include <bitset>
#include <map>
#include <vector>

#include "state/fresh_run.h"

namespace Lib_Public {

namespace {

struct Pattern {
    QString folded;  // the secret's text, letter case folded
    bool standAlone;
};

struct Registry {
    std::map<QString, QString> byHolder;
    std::vector<Pattern> patterns;  // longest first
    std::bitset<65536> starts;      // each pattern's first two characters (Start)
    qsizetype shortest = 0;
};

Registry& Secrets() {
    static Registry registry;
    return registry;
}

const FreshRun::Registration kFreshRun([] { Secrets() = Registry{}; });

char16_t Fold(char16_t c) {
    if (c < 0x80) return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    return char16_t(QChar::toCaseFolded(char32_t(c)));
}

// The filter's index of two folded characters: their low bytes.
size_t Start(char16_t first, char16_t second) {
    return size_t(first & 0xFF) << 8 | size_t(second & 0xFF);
}

bool IsWordCharacter(QChar c) {
    return c.isLetterOrNumber();
}

bool IsHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Whether the character before `at` leaves a short secret standing alone.
bool SeparatedBefore(QStringView text, qsizetype at) {
    if (at == 0 || !IsWordCharacter(text[at - 1])) return true;
    return at >= 3 && text[at - 3] == u'%' && IsHexDigit(text[at - 2]) && IsHexDigit(text[at - 1]);
}

bool MatchesAt(QStringView text, qsizetype at, const Pattern& pattern) {
    const qsizetype size = pattern.folded.size();
    if (at + size > text.size()) return false;
    for (qsizetype j = 2; j < size; ++j) {
        if (Fold(text[at + j].unicode()) != pattern.folded[j].unicode()) return false;
    }
    if (!pattern.standAlone) return true;
    const qsizetype end = at + size;
    return SeparatedBefore(text, at) && (end == text.size() || !IsWordCharacter(text[end]));
}

// The end of the longest secret that starts at `at`, or `at` when none does.
qsizetype MatchEnd(const Registry& registry, QStringView text, qsizetype at) {
    if (at + 1 >= text.size()) return at;
    const char16_t first = Fold(text[at].unicode());
    const char16_t second = Fold(text[at + 1].unicode());
    if (!registry.starts.test(Start(first, second))) return at;
    for (const Pattern& pattern : registry.patterns) {
        if (pattern.folded[0].unicode() == first && pattern.folded[1].unicode() == second &&
            MatchesAt(text, at, pattern)) {
            return at + pattern.folded.size();
        }
    }
    return at;
}

QString Folded(const QString& text) {
    QString folded = text;
    for (QChar& c : folded) c = QChar(Fold(c.unicode()));
    return folded;
}

void Rebuild(Registry& registry) {
    registry.patterns.clear();
    registry.starts.reset();
    std::vector<QString> forms;
    for (const auto& entry : registry.byHolder) {
        const QString& value = entry.second;
        forms.push_back(Folded(value));
        // An address or a form carries it percent-encoded.
        const QString encoded = Folded(QString::fromLatin1(QUrl::toPercentEncoding(value)));
        if (encoded != forms.back()) forms.push_back(encoded);
    }
    std::sort(forms.begin(), forms.end(), [](const QString& a, const QString& b) {
        return a.size() != b.size() ? a.size() > b.size() : a < b;
    });
    forms.erase(std::unique(forms.begin(), forms.end()), forms.end());
    for (const QString& form : forms) {
        registry.patterns.push_back({form, form.size() < kStandAloneBelow});
        registry.starts.set(Start(form[0].unicode(), form[1].unicode()));
    }
    registry.shortest = forms.empty() ? 0 : forms.back().size();
}

// The first place where a secret starts, and that secret's end; text.size() when there is none.
qsizetype FirstMatch(const Registry& registry, QStringView text, qsizetype from, qsizetype& end) {
    if (registry.patterns.empty()) return text.size();
    for (qsizetype at = from; at + registry.shortest <= text.size(); ++at) {
        end = MatchEnd(registry, text, at);
        if (end > at) return at;
    }
    return text.size();
}

}  // namespace

QString MaskedSecret() {
    return QStringLiteral("********");
}

void SetLogSecret(const QString& holder, const QString& value) {
    Registry& registry = Secrets();
    const QString kept = value.trimmed();
    if (kept.size() < kMinSecretLength) {
        if (registry.byHolder.erase(holder) == 0) return;
    } else {
        QString& held = registry.byHolder[holder];
        if (held == kept) return;
        held = kept;
    }
    Rebuild(registry);
}

QString MaskSecrets(const QString& text) {
    const Registry& registry = Secrets();
    qsizetype end = 0;
    qsizetype at = FirstMatch(registry, text, 0, end);
    if (at == text.size()) return text;
    QString masked;
    masked.reserve(text.size());
    qsizetype copied = 0;
    while (at < text.size()) {
        masked.append(QStringView(text).mid(copied, at - copied));
        // A secret that starts inside the one found and goes past it lengthens the hidden run.
        for (qsizetype inside = at + 1; inside < end; ++inside) {
            end = std::max(end, MatchEnd(registry, text, inside));
        }
        masked += MaskedSecret();
        copied = end;
        at = FirstMatch(registry, text, end, end);
    }
    masked.append(QStringView(text).mid(copied));
    return masked;
}

bool HoldsSecret(const QString& text) {
    qsizetype end = 0;
    return FirstMatch(Secrets(), text, 0, end) < text.size();
}

}  // namespace Lib_Public
