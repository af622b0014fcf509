#pragma once

#include "store/Session.h"

#include <QHash>
#include <QImage>
#include <QMainWindow>

#include <functional>
#include <future>

namespace CollectionCopy {
struct Result;
}
class QAction;
class QMenu;
class UpdateChecker;

// The background picture: centred, shrunk to fit when larger than the window, never enlarged.
class BackgroundView : public QWidget
{
    Q_OBJECT
public:
    explicit BackgroundView(QWidget *parent = nullptr);
    // One of the program's pictures, by name. Decoded for the first paint on a thread of its own,
    // while the other windows are created; then at each paint rather than kept: the window's own
    // buffer already holds what is shown, and the main window rarely paints again.
    void setPicture(const QString &name);
    // Where the picture is drawn inside a client area of the given size.
    static QRect placement(const QSize &picture, const QSize &area);

signals:
    // Once, after the first paint.
    void firstPainted();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_picture;
    std::future<QImage> m_firstPicture; // taken by the first paint
    bool m_painted = false;
};

// The main window: owns the connection to the collection and the main menu.
class TForm1 : public QMainWindow
{
    Q_OBJECT
    // First, so that the fields below can name what it holds.
    Session m_session;

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // Full path of the open collection file; empty when none is open.
    QString &DatabaseFile = m_session.DatabaseFile;
    // Its folder, ending with the separator.
    QString &DatabasePath = m_session.DatabasePath;

    Session &session() { return m_session; }
    Collection &collection() { return m_session.collection(); }
    QSqlDatabase database() const { return m_session.database(); }
    QSqlQuery &Query() { return m_session.query(); }

    // Menu commands of "Fichier".
    void NewCollection();
    void OpenCollection();
    // "Ouvrir" on a file named elsewhere (the command line): the same checks and messages.
    void OpenCollectionFile(const QString &path);
    void CloseCollection();
    // "Enregistrer une copie...": a checked copy of the open collection in a file the user chooses.
    void SaveCopy();
    // What the user is told of a copy to `target`.
    static QString copyMessage(const CollectionCopy::Result &result, const QString &target);
    void Quit();

    // Called by the wizard: writes the new file and opens it. False when it cannot be written.
    bool CreateCollection(const QString &path, const QString &name);

    bool isCollectionOpen() const { return m_open; }

    // Menu items by object name ("actOuvrir", "menuRecherche", ...), for wiring and tests.
    QAction *action(const QString &objectName) const;
    QMenu *menu(const QString &objectName) const;
    // Connects a menu item to the command that shows a window.
    void wire(const QString &objectName, const std::function<void()> &command);

    // The background picture chosen for a draw of 0..5 ("img1" for 0 and 4).
    static QString backgroundForDraw(int draw);
    QString backgroundName() const { return m_backgroundName; }
    BackgroundView *background() const { return m_background; }

    UpdateChecker *updateChecker() const { return m_update; }

    static QString folderOf(const QString &file);
    // The title while a collection is open: "Vorelis - " and its name.
    static QString titleFor(const QString &collectionName);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildMenu();
    void setCollectionState(bool open, const QString &name = QString());
    void setHiddenImportVisible(bool visible);
    void refuseOpen(const QString &message);
    // Runs the update check, once per start.
    void askForUpdate();
    void afterFirstPicture();

    Collection &m_collection = m_session.collection();
    bool m_open = false;
    static constexpr int UpdateAfterShowingMs = 1000;
    bool m_updateAsked = false;
    bool m_iconSet = false;
    BackgroundView *m_background = nullptr;
    QString m_backgroundName;
    QHash<QString, QAction *> m_actions;
    QHash<QString, QMenu *> m_menus;
    UpdateChecker *m_update = nullptr;
};

// The one instance, created at start-up.
extern TForm1 *Form1;
