#pragma once

#include "common/DeferredBuild.h"
#include "common/EditorContract.h"
#include "common/FieldBinding.h"
#include "common/RecordKind.h"
#include "common/RecordLinks.h"

#include <QDialog>
#include <QIcon>
#include <QMargins>
#include <QPointer>
#include <QSqlDatabase>
#include <QStyle>
#include <QVector>

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

class AmountField;
class LinkGrid;
class QHBoxLayout;
class LookupField;
class PathField;
class PictureArea;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class WebSearchMenu;

struct RecordEditorSpec {
    QString objectName;
    QSize size; // fixed, unless fixedSize is false
    QString newCaption;
    QString editCaption;
    QString viewCaption;
    QString duplicateMessage;               // error shown when the name is taken
    const RecordKind::Kind *kind = nullptr; // the columns the registered controls show and write

    // How the window is drawn.
    Qt::WindowFlags windowFlags = {};
    bool fixedSize = true;                      // else `size` is only the first size
    QMargins margins = QMargins(10, 10, 10, 8); // all -1: the style's
    int spacing = -1;                           // between the content and the buttons; -1: the style's
    int buttonWidth = 100;                      // of "Annuler" and "Valider"
    bool validateIsDefault = true;              // Return in a field that has no use for it presses "Valider"
    bool stepButtons = true;                    // the icon step buttons at the left of the bottom row
};

// A look-up field on a row of its own: its label, then its buttons (the actions, then "clear"),
// each named after the field ("supplierCard", "supplierClear"), disabled with it in ModeView.
struct LookupRowSpec {
    // A button before "clear", and what it does with the field.
    struct Action {
        QString name; // after the field's: "Card" makes "supplierCard"
        QString hint;
        QString icon;
        QStyle::StandardPixmap fallback;
        std::function<void(LookupField *)> run;
    };
    LookupRowSpec(QString objectName, QString table, int creation, QString column, QString caption, QString clearHint)
        : objectName(std::move(objectName)), table(std::move(table)), creation(creation), column(std::move(column)),
          caption(std::move(caption)), clearHint(std::move(clearHint))
    {
    }

    QString objectName;
    QString table; // where it chooses ("fournisseurs")
    int creation;  // a SelectionDialog::Creation
    QString column;
    QString caption; // of its label
    QString clearHint;
    QString webSearch; // the name of a web-search button for the name shown, first when given
    QVector<Action> actions;
    std::function<void(qint64)> openCard; // what the card action opens
    bool clearedOnCancel = false;         // cancelling the choice points to none

    // Shows the card of the record chosen (`openCard`), in every mode.
    static Action card(const QString &hint);
};

struct LookupRow {
    LookupField *field = nullptr;
    QLabel *label = nullptr;
    QVector<QToolButton *> buttons;
};

// A link list with its add and remove buttons ("tagAdd", "tagRemove").
struct LinkListSpec {
    LinkListSpec(RecordLinks::LinkSpec links, QString caption, int creation, QString objectName, QString buttonName,
                 QString addHint, QString removeHint)
        : links(std::move(links)), caption(std::move(caption)), creation(creation), objectName(std::move(objectName)),
          buttonName(std::move(buttonName)), addHint(std::move(addHint)), removeHint(std::move(removeHint))
    {
    }

    RecordLinks::LinkSpec links;
    QString caption; // the grid's title
    int creation;    // a SelectionDialog::Creation
    QString objectName;
    QString buttonName; // the buttons' names start with it
    QString addHint;
    QString removeHint;
    bool alwaysSaved = false; // written at every save, not only when a list changed

    // The tags and techniques of the record kind `dest`, the grid named `objectName`.
    static LinkListSpec tags(int dest, const QString &objectName);
    static LinkListSpec techniques(int dest, const QString &objectName);
};

struct LinkList {
    LinkGrid *grid = nullptr;
    QToolButton *add = nullptr;
    QToolButton *remove = nullptr;
};

// The window flags of the small editors: a title and a close box, no other button.
Qt::WindowFlags fixedDialogFlags();

// Every record editor (equipment, supplier and contact cards, links, engines, techniques...):
// creates (ModeNew), edits (ModeEdit) or shows (ModeView) one record, and steps to the opener's
// previous or next row.
//
// The modes act on the controls registered here: text fields are emptied, and editable unless
// in ModeView; check boxes are unchecked, and enabled unless in ModeView; look-up fields and link
// lists ignore clicks in ModeView; "Annuler" is hidden and "Valider" reads "Retour" in ModeView.
// "Valider" (and each step button, which first asks for the step) trims the name, refuses an
// empty or taken one while keeping everything typed, writes the record and its links together,
// and closes. A control registered for a column of the record kind is read from and written to
// that column, through its FieldBinding; each editor supplies its layout and what differs. A
// record that cannot be read is reported once and the editor closes without writing anything.
// The pattern's own buttons are made with the window; an editor adds its fields in build(), after
// calling its base's, run before the editor first shows or when a getter first reaches them.
class RecordEditor : public Deferred<QDialog>, public EditorContract
{
    Q_OBJECT
public:
    // A link list was changed since the editor was shown.
    bool LinksChanged = false;

    QPushButton *validateButton() const { return part(m_validate); }
    QPushButton *cancelButton() const { return part(m_cancel); }
    QToolButton *previousButton() const { return part(m_previous); }
    QToolButton *nextButton() const { return part(m_next); }
    QLineEdit *nameField() const { return part(m_name); }
    PictureArea *pictureArea() const { return part(m_picture); }
    // The pages of tabs, when the editor has some.
    QTabWidget *pages() const { return part(m_pages); }
    // The engines offered by the web-search buttons, rebuilt at each showing; its WebSearchText is
    // the text they search for.
    WebSearchMenu *webSearchMenu() const { return part(m_webSearch); }

    // "Valider" / "Retour". True when the editor closed.
    bool Validate();
    // The step buttons: validate, then ask the opener for the previous / next row.
    void Previous();
    void Next();
    // "Annuler", Escape, the close box: nothing is written.
    void reject() override;

    // openRecord(), the borrower's card button ("lenderCard") hidden for that showing: the opener is
    // that card.
    bool openWithoutBorrowerCard(::EditorMode mode, qint64 id);
    // "Infos sur le rangement" for the storage place `storage` points to, when it names one.
    static void showStorageInfo(const LookupField *storage);
    // A field or list button of the content, by object name.
    QToolButton *button(const QString &objectName) const;

    // A small icon button beside a field: 16 px pictures on a 28 px button.
    static QToolButton *iconButton(QWidget *parent, const QString &objectName, const QString &hint, const QIcon &icon);
    // ...showing the named picture, or the style's `fallback` when it is missing.
    static QToolButton *iconButton(QWidget *parent, const QString &objectName, const QString &hint,
                                   const QString &iconName, QStyle::StandardPixmap fallback);
    // The multi-line texts of the editors: Arial 13 pixels, Tab typed into the text.
    static QPlainTextEdit *longText(QWidget *parent, const QString &objectName);
    // The plain controls of the editors' layouts.
    static QLineEdit *textField(QWidget *parent, const QString &objectName);
    static QCheckBox *checkBox(QWidget *parent, const QString &objectName, const QString &caption);
    static QLabel *label(QWidget *parent, const QString &text, QWidget *buddy);
    // A label, a field and its buttons on one row of a grid.
    static void addGridRow(QGridLayout *grid, int row, QLabel *label, QWidget *field,
                           std::initializer_list<QToolButton *> buttons);
    static void addGridRow(QGridLayout *grid, int row, QLabel *label, QWidget *field,
                           const QVector<QToolButton *> &buttons);
    static void addGridRow(QGridLayout *grid, int row, const LookupRow &lookup);
    // The editors' picture at the left of `fields`, against the top.
    static QHBoxLayout *besidePicture(QWidget *picture, QLayout *fields);
    // A link list with its add and remove buttons beside it.
    static QHBoxLayout *linkGridWithButtons(const LinkList &list);

signals:
    // A record was written (`wasNew` when it was created): the wiring reloads its list.
    void saved(qint64 id, bool wasNew);

protected:
    RecordEditor(const RecordEditorSpec &spec, QWidget *parent);
    void build() override {}

    // The controls the modes act on, each shown from and written to `column` when one is named
    // (see FieldBinding: what the user leaves untouched is written back as it was read).
    // A text field takes its column's limit; an AmountField shows its stored value normalised.
    void addBinding(std::unique_ptr<FieldBinding> binding, const QString &column = QString());
    void setNameField(QLineEdit *field);
    void addTextField(QLineEdit *field, const QString &column = QString());
    void addTextField(AmountField *field, const QString &column = QString());
    void addCheckBox(QCheckBox *box, const QString &column = QString());
    void addLongText(QPlainTextEdit *text, const QString &column = QString());
    // The rows above, made in `parent` and registered; the controls are made in one go, so
    // that Tab goes from a field to its own buttons.
    LookupRow addLookupRow(QWidget *parent, const LookupRowSpec &spec);
    LinkList addLinkList(QWidget *parent, const LinkListSpec &spec);
    void setPictureArea(PictureArea *area, const QString &column = QString());
    // The editors' picture: 120 pixels square on black, `hint` as its tooltip.
    static PictureArea *pictureSlot(QWidget *parent, const QString &hint);
    // A file slot: emptied at each showing, read-only in ModeView (its file still opens).
    void addPathField(PathField *field, const QString &column = QString());
    // A page of tabs over the content; `storedOnly`: hidden for a new record. The first page is
    // shown at each showing.
    QTabWidget *addPage(QWidget *page, const QString &caption, bool storedOnly = false);
    // Widgets at the left of the bottom row.
    void addBottomWidget(QWidget *widget);
    // A web-search button beside `field`: the web-search menu pops up under it for its text.
    QToolButton *webSearchButton(QWidget *parent, const QString &objectName, const QLineEdit *field);
    // `field` on a row of `grid` with its label and a web-search button named `webSearch`.
    void addSearchedRow(QGridLayout *grid, int row, const QString &caption, QLineEdit *field, const QString &webSearch);
    // "visitLink" beside `link`: opens its address, when it holds one.
    static QToolButton *visitButton(QWidget *parent, const QString &hint, const QLineEdit *link);

    // The window's table of differences.
    // ModeNew: choose RecordId (when the editor chooses ids), set the defaults.
    virtual void startNew();
    // ModeEdit, ModeView: show the record RecordId (its link lists are loaded by the pattern).
    // False when it could not be read (the failure reported): the editor then closes, so that
    // nothing half-shown can be saved over the record.
    virtual bool loadRecord(QString *error);
    // Writes the record: INSERT in ModeNew, UPDATE in ModeEdit (after the duplicate test). A failure
    // leaves the driver's text in `error`.
    virtual RecordKind::SaveResult saveRecord(QString *error);
    // After the mode has been applied and the record shown.
    virtual void afterShowing() {}
    // Values not held by a registered control: shown after a read, added before a write.
    // (A binding keeps an untouched value as stored; these do not.)
    virtual void showValues(const RecordKind::Values &) {}
    virtual void addValues(RecordKind::Values &) const {}
    // The enabling rule of "Valider" outside ModeView: by default a name.
    virtual bool acceptable() const;
    // Re-applies the enabling rule (a field it reads was edited).
    void updateValidate();
    // What "Valider" writes, without closing: true when the record was written (`saved` was emitted);
    // a new record is stored from then on and the editor edits it. A refusal or failure has been
    // reported and the editor stays as it is.
    bool saveInPlace();

    // Before the empty-name test of a save: fields put in their stored form.
    virtual void tidyFields() {}

    QWidget *content() const { return m_content; }
    static QSqlDatabase db();

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool runGuarded(const std::function<void()> &configure) override;
    // After a save, before `saved` is emitted: what the editor keeps of the record just written.
    virtual void recordSaved(bool /*wasNew*/) {}
    // Part of the record could not be read: reported, nothing can be saved over what is shown, and
    // the editor closes.
    void readFailed(const QString &error);

private:
    void applyMode();
    void showCaption();
    bool save(bool stayingOpen);
    RecordKind::SaveResult write(QString *error);
    void refuse();

    RecordEditorSpec m_spec;
    QWidget *m_content = nullptr;
    QPushButton *m_validate = nullptr;
    QPushButton *m_cancel = nullptr;
    QToolButton *m_previous = nullptr;
    QToolButton *m_next = nullptr;
    QHBoxLayout *m_bottom = nullptr;
    int m_bottomInsert = 0;
    QTabWidget *m_pages = nullptr;
    QVector<QWidget *> m_storedOnlyPages;

    QLineEdit *m_name = nullptr;
    PictureArea *m_picture = nullptr;
    WebSearchMenu *m_webSearch = nullptr;
    bool m_webSearchUsed = false;
    // Every control the modes act on, in the order registered; some write a column.
    std::vector<std::unique_ptr<FieldBinding>> m_bindings;
    QVector<LinkGrid *> m_grids;
    QVector<LinkGrid *> m_alwaysSaved;
    QVector<QPointer<QWidget>> m_hiddenOnce;
    // The user changed something since the record was shown (noted before a save).
    bool m_recordEdited = false;
    RecordKind::Values m_written; // by the last save

    // The record could not be read at this showing: nothing can be saved, the editor closes.
    bool m_readFailed = false;
    int m_showing = 0;
};
