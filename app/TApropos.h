/*
 * Declares the About dialog and the link-style label it shows. TApropos derives from
 * Deferred<QDialog> and creates its widgets in build(); each accessor passes its member through
 * part(), and the static text functions give the texts without a dialog.
 */
#pragma once

#include "common/DeferredBuild.h"

#include <QDialog>
#include <QLabel>

class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// A label that reads as a link: highlight colour, red under the mouse, opens its text.
class LinkLabel : public QLabel
{
    Q_OBJECT
public:
    explicit LinkLabel(QWidget *parent = nullptr);
    QColor currentColor() const;

protected:
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    // Qt 6 delivers enter events as QEnterEvent and earlier versions as QEvent, so the override's
    // signature follows the version.
    void enterEvent(QEnterEvent *event) override;
#else
    void enterEvent(QEvent *event) override;
#endif
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setColor(const QColor &color);
};

// The About box.
class TApropos : public Deferred<QDialog>
{
    Q_OBJECT
public:
    explicit TApropos(QWidget *parent = nullptr);

    QTabWidget *tabs() const { return part(m_tabs); }
    LinkLabel *link() const { return part(m_link); }
    QLabel *secondLine() const { return part(m_second); }
    QLabel *versionLabel() const { return part(m_version); }
    QPlainTextEdit *licence() const { return part(m_licence); }

    static QString licenceText();
    static QString secondLineText();
    static QString webAddress();

protected:
    void build() override;
    void showEvent(QShowEvent *event) override;

private:
    // Null until build() runs; showEvent dereferences them.
    QTabWidget *m_tabs = nullptr;
    QLabel *m_second = nullptr;
    LinkLabel *m_link = nullptr;
    QLabel *m_version = nullptr;
    QPlainTextEdit *m_licence = nullptr;
};

// The one instance, created at start-up.
extern TApropos *Apropos;
