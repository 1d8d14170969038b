// Catches what the program hands to the desktop for one URL scheme while it lives: a desktop
// that opens it (the URLs are kept), or one without a program for it.
#pragma once

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

namespace testsupport {

class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    explicit UrlCatcher(const QString &scheme, bool opens = true) : m_scheme(scheme)
    {
        // Qt reports a handler without the named method as "not opened".
        QDesktopServices::setUrlHandler(scheme, this, opens ? "open" : "noProgramForIt");
    }
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(m_scheme); }
    UrlCatcher(const UrlCatcher &) = delete;
    UrlCatcher &operator=(const UrlCatcher &) = delete;

    QList<QUrl> Opened;

public slots:
    void open(const QUrl &url) { Opened << url; }

private:
    QString m_scheme;
};

} // namespace testsupport
