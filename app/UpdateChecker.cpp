/*
 * Asks a remote service whether a newer version of the program exists and reports the answer
 * through signals. start sends a GET whose query carries the OS tag and the program's own version.
 * The request is bounded by a per-transfer timeout and by an overall deadline timer that aborts
 * the reply. onFinished reads the body, announcesNewerVersion compares the announced number with
 * the program's own, and finish clears the running flag and emits. The Testing functions set a
 * base URL, a disabled flag and limits shared by every instance, used at the next start.
 */
#include "app/UpdateChecker.h"

#include "Version.h"
#include "common/Text.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>
#include <QUrlQuery>

const char *const UpdateChecker::VersionText = Version::Text;
const char *const UpdateChecker::OsTag = "LINUX";

namespace {
QUrl g_testBase;
bool g_disabled = false;
int g_transferMs = 5000;
int g_deadlineMs = 8000;

const unsigned char ServiceAddress[] = {0x32, 0x15, 0x1c, 0x1f, 0x05, 0x47, 0xab, 0xa4, 0xff, 0xf8, 0xca, 0x89,
                                        0xd8, 0xda, 0xce, 0xa6, 0xa6, 0xb8, 0xab, 0xf1, 0x83, 0x95, 0x95, 0x96,
                                        0x72, 0x65, 0x75, 0x38, 0x68, 0x40, 0x5e, 0x40, 0x53, 0x2e, 0x26};
} // namespace

void UpdateChecker::Testing::setBaseUrl(const QUrl &url)
{
    g_testBase = url;
}

void UpdateChecker::Testing::setDisabled(bool disabled)
{
    g_disabled = disabled;
}

void UpdateChecker::Testing::setLimits(int transferTimeoutMs, int overallDeadlineMs)
{
    g_transferMs = transferTimeoutMs;
    g_deadlineMs = overallDeadlineMs;
}

int UpdateChecker::transferTimeoutMs()
{
    return g_transferMs;
}

int UpdateChecker::overallDeadlineMs()
{
    return g_deadlineMs;
}

UpdateChecker::UpdateChecker(QObject *parent) : QObject(parent) {}

UpdateChecker::~UpdateChecker()
{
    // Disconnected first, so that abort, which finishes the reply, does not call onFinished on an
    // object being destroyed.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

QUrl UpdateChecker::defaultBaseUrl()
{
    return QUrl(
        Text::unscramble(QByteArray(reinterpret_cast<const char *>(ServiceAddress), int(sizeof(ServiceAddress)))));
}

QUrl UpdateChecker::requestUrl(const QUrl &base)
{
    QUrl url(base);
    // A version text of 1.2.3 gives the query OS=LINUX&VERSION=1.2.3.
    url.setQuery(QStringLiteral("OS=") + QLatin1String(OsTag) + QStringLiteral("&VERSION=") +
                 QLatin1String(VersionText));
    return url;
}

bool UpdateChecker::announcesNewerVersion(const QByteArray &body)
{
    QStringList lines = QString::fromUtf8(body).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    // A final line break ends the last line; it does not start another.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return announcesNewerVersion(lines);
}

bool UpdateChecker::announcesNewerVersion(const QStringList &lines)
{
    // A body of two lines or fewer never counts as an announcement.
    if (lines.size() <= 2)
        return false;
    const QString key = QLatin1String(OsTag) + QLatin1Char('=');
    QString found;
    // The last line holding the key wins, and a value shorter than five characters clears an
    // earlier find: "linux=1.4.2" becomes "1.4.2" and is kept, while "LINUX=12" leaves nothing.
    for (const QString &line : lines) {
        if (!line.toUpper().contains(key))
            continue;
        QString candidate = Text::trimBlanksAndControls(line).toUpper();
        candidate.remove(key);
        found = candidate.size() < 5 ? QString() : candidate;
    }
    if (found.isEmpty())
        return false;
    // Dots are dropped so that versions compare as whole numbers: an announced 1.4.2 becomes 142,
    // which beats an own 1.3.9, read as 139.
    found.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).remove(QLatin1Char('.'));
    bool ok = false;
    const qlonglong remote = found.toLongLong(&ok);
    if (!ok)
        return false;
    const qlonglong own = QString::fromLatin1(VersionText).remove(QLatin1Char('.')).toLongLong();
    return own < remote;
}

bool UpdateChecker::isRunning() const
{
    return m_running;
}

void UpdateChecker::start()
{
    // A second start while a check runs does nothing and keeps the pending reply.
    if (m_running)
        return;
    m_running = true;
    if (g_disabled) {
        // Even when disabled, the result comes from the event loop after start returns, so
        // receivers connected right after start still get it.
        QTimer::singleShot(0, this, [this] { finish(false); });
        return;
    }
    if (!m_manager)
        m_manager = new QNetworkAccessManager(this);
    QNetworkRequest request(requestUrl(g_testBase.isEmpty() ? defaultBaseUrl() : g_testBase));
    request.setTransferTimeout(g_transferMs);
    // A moved service still answers; never from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_reply = m_manager->get(request);
    connect(m_reply, &QNetworkReply::finished, this, &UpdateChecker::onFinished);
    // The transfer timeout does not stop a server that trickles bytes: bound the whole request too.
    if (!m_deadline) {
        m_deadline = new QTimer(this);
        m_deadline->setSingleShot(true);
        connect(m_deadline, &QTimer::timeout, this, [this] {
            // The abort makes the reply finish with an error, so onFinished reports no newer
            // version.
            if (m_reply)
                m_reply->abort();
        });
    }
    m_deadline->start(g_deadlineMs);
}

void UpdateChecker::onFinished()
{
    // m_reply is cleared first, so a late deadline finds no reply to abort and the destructor
    // leaves this one alone.
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    if (m_deadline)
        m_deadline->stop();
    bool newer = false;
    if (reply) {
        if (reply->error() == QNetworkReply::NoError)
            newer = announcesNewerVersion(reply->readAll());
        reply->deleteLater();
    }
    finish(newer);
}

void UpdateChecker::finish(bool newer)
{
    m_running = false;
    if (newer)
        emit newVersionAvailable();
    emit finished(newer);
}
