#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;
class QToolButton;

// What differs between the file slots of the editors: the buttons' hints and icons, the file
// dialog's filter, and whether the slot also takes a web address.
struct PathFieldSpec {
    QString openHint = QStringLiteral("Visualiser le fichier");
    QString chooseHint = QStringLiteral("Assigner un fichier");
    QString clearHint = QStringLiteral("Supprimer l'assignation du fichier"); // empty: no clear button
    QString filter;
    QString openIcon = QStringLiteral("btn-visit-small");
    QString chooseIcon = QStringLiteral("btn-add-small");
    QString clearIcon = QStringLiteral("btn-clear");
    // The slot may hold a web address, opened in the browser and never marked missing; a button
    // lets the user type one.
    bool acceptsLinks = false;
    QString enterLinkHint = QStringLiteral("Entrer une adresse internet");
    QString enterLinkIcon = QStringLiteral("btn-websearch");
    // A missing file also gets "Fichier introuvable" as hint.
    bool missingHint = false;

    // The slots of the editors.
    static PathFieldSpec documentationFile();
    static PathFieldSpec runningOrder();
    static PathFieldSpec soundtrack();
    static PathFieldSpec routineFile();
    static PathFieldSpec demonstration();
};

// A file slot of a record editor: a read-only box and its buttons. The stored value is a path
// relative to the collection's folder (behind the relative prefix) when the file lies inside it,
// otherwise absolute; the box shows the relative rest. A missing file is drawn in red. Opening
// works in every mode; choosing and clearing do nothing while read-only.
class PathField : public QWidget
{
    Q_OBJECT
public:
    explicit PathField(const PathFieldSpec &spec = PathFieldSpec(), QWidget *parent = nullptr);

    const PathFieldSpec &spec() const { return m_spec; }

    // The value as the column holds it; setting it does not emit changed().
    void setStoredValue(const QString &stored);
    QString storedValue() const { return m_stored; }
    // Where the file is (the stored value expanded); a web address as it is.
    QString fullPath() const { return m_fullPath; }
    QString shownText() const;
    bool isRelative() const { return m_relative; }
    // Not empty, not a web address the slot accepts, and no file at the full path.
    bool isMissing() const;

    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    // The file dialog; an existing chosen file replaces the value.
    void choose();
    // The address dialog of a slot that takes web addresses.
    void enterLink();
    void clear();
    // Opens the file (or address); a missing file is reported and nothing is opened.
    void open();
    // Draws the box again after the file may have come or gone.
    void refresh();

    QLineEdit *box() const { return m_box; }

signals:
    // The user chose, typed or cleared the value.
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QToolButton *addButton(const QString &objectName, const QString &hint, const QString &icon, int fallback);
    void assign(const QString &stored);

    PathFieldSpec m_spec;
    QLineEdit *m_box = nullptr;
    QToolButton *m_open = nullptr;
    QToolButton *m_enterLink = nullptr;
    QToolButton *m_choose = nullptr;
    QToolButton *m_clear = nullptr;
    QString m_stored;
    QString m_fullPath;
    QString m_hint;
    bool m_relative = false;
    bool m_readOnly = false;
};
