#include "platform/smbshare/SmbnetfsAuth.h"

#include "platform/runtime/NativeNames.h"

#include <QFile>

#include <sys/stat.h>

namespace SmbnetfsAuth {

namespace {

// The words of a line: bare, or in double quotes with '\' taking the next
// character as it is. nullopt for a quote left open.
std::optional<QList<QByteArray>> wordsOf(const QByteArray& line)
{
    QList<QByteArray> words;
    qsizetype at = 0;
    while (at < line.size()) {
        const char c = line.at(at);
        if (c == ' ' || c == '\t' || c == '\r') {
            ++at;
            continue;
        }
        if (c == '#')
            break;
        QByteArray word;
        if (c == '"') {
            ++at;
            bool closed = false;
            while (at < line.size()) {
                char d = line.at(at++);
                if (d == '\\' && at < line.size()) {
                    d = line.at(at++);
                } else if (d == '"') {
                    closed = true;
                    break;
                }
                word.append(d);
            }
            if (!closed)
                return std::nullopt;
        } else {
            while (at < line.size() && line.at(at) != ' ' && line.at(at) != '\t' &&
                   line.at(at) != '\r')
                word.append(line.at(at++));
        }
        words.append(word);
    }
    return words;
}

} // namespace

std::optional<QList<Entry>> parse(const QByteArray& text)
{
    QList<Entry> entries;
    for (const QByteArray& line : text.split('\n')) {
        std::optional<QList<QByteArray>> words = wordsOf(line);
        if (!words)
            return std::nullopt;
        if (words->isEmpty() || words->first() != "auth")
            continue;
        words->removeFirst();
        if (words->size() != 2 && words->size() != 3)
            return std::nullopt;
        Entry entry;
        if (words->size() == 3) {
            const QString where = QString::fromUtf8(words->takeFirst());
            const qsizetype slash = where.indexOf(QLatin1Char('/'));
            entry.computer = slash < 0 ? where : where.left(slash);
            entry.share = slash < 0 ? QString() : where.mid(slash + 1);
        }
        const QString who = QString::fromUtf8(words->at(0));
        const qsizetype slash = who.indexOf(QLatin1Char('/'));
        entry.credentials.source = SmbCredentials::Source::SmbnetfsAuth;
        entry.credentials.workgroup = slash < 0 ? QString() : who.left(slash);
        entry.credentials.user = slash < 0 ? who : who.mid(slash + 1);
        entry.credentials.password = words->at(1);
        entries.append(entry);
    }
    return entries;
}

std::optional<SmbCredentials> find(const QList<Entry>& entries, const QString& server,
                                   const QString& share)
{
    const Entry* best = nullptr;
    int bestRank = 0;
    // How well a line fits: 0 not at all, 1 every computer, 2 the computer,
    // 3 its share.
    const auto fit = [&](const Entry& entry) {
        if (entry.computer.isEmpty())
            return 1;
        if (entry.computer.compare(server, Qt::CaseInsensitive) != 0)
            return 0;
        if (entry.share.isEmpty())
            return 2;
        return entry.share.compare(share, Qt::CaseInsensitive) == 0 ? 3 : 0;
    };
    for (const Entry& entry : entries) {
        const int rank = fit(entry);
        // The first line of the most fitting kind.
        if (rank > bestRank) {
            best = &entry;
            bestRank = rank;
        }
    }
    if (!best)
        return std::nullopt;
    return best->credentials;
}

std::optional<SmbCredentials> read(const QString& home, const QString& server, const QString& share)
{
    const QString path = home + QStringLiteral("/.smb/smbnetfs.auth");
    struct stat info {};
    if (::stat(NativeNames::encode(path).constData(), &info) != 0 || !S_ISREG(info.st_mode) ||
        (info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<QList<Entry>> entries = parse(file.read(1 << 20));
    if (!entries)
        return std::nullopt;
    return find(*entries, server, share);
}

} // namespace SmbnetfsAuth
