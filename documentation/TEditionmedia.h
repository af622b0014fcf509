#pragma once

#include "common/RecordEditor.h"

class AmountField;
class LinkGrid;
class LookupField;
class PathField;
class QCheckBox;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

// The documentation editor: creates, edits or shows one resource with its picture, kinds,
// attached file, author, supplier, storage place, borrower, tags and techniques, over three
// pages. Openers call openRecord() and read GoPrevious / GoNext.
class TEditionmedia : public RecordEditor
{
    Q_OBJECT
public:
    explicit TEditionmedia(QWidget *parent = nullptr);

    // The contact card, itself showing this editor, hides the way back to it for that showing.

    LookupField *authorField() const { return part(m_author); }
    // The kind boxes, by column ("isLivre", ...).
    QCheckBox *kindBox(const QString &column) const;
    QCheckBox *fileBox() const { return part(m_fileBox); }
    PathField *fileField() const { return part(m_file); }
    QLineEdit *linkField() const { return part(m_link); }
    QLineEdit *purchaseDateField() const { return part(m_purchaseDate); }
    AmountField *purchaseValueField() const { return part(m_purchaseValue); }
    QLineEdit *yearField() const { return part(m_year); }
    LookupField *supplierField() const { return part(m_supplier); }
    LookupField *storageField() const { return part(m_storage); }
    LookupField *lenderField() const { return part(m_lender); }
    QPlainTextEdit *descriptionText() const { return part(m_description); }
    QPlainTextEdit *contentsText() const { return part(m_contents); }
    QPlainTextEdit *remarksText() const { return part(m_remarks); }
    LinkGrid *tagGrid() const { return part(m_tags); }
    LinkGrid *techniqueGrid() const { return part(m_techniques); }

protected:
    void build() override;
    void afterShowing() override;

private:
    void buildLayout();
    QWidget *generalPage();
    // The picture beside the title, author and kinds.
    QLayout *head(QWidget *picture, const LookupRow &author);
    // The file, link, purchase, year, supplier and storage rows.
    QLayout *fields(const LookupRow &supplier, const LookupRow &storage);
    QWidget *contentsPage();
    QWidget *remarksPage();
    // "Assigner un fichier :" clicked: unticking it forgets the file.
    void fileBoxClicked(bool checked);

    QLineEdit *m_title = nullptr;
    LookupField *m_author = nullptr;
    QVector<QCheckBox *> m_kinds;
    QCheckBox *m_fileBox = nullptr;
    PathField *m_file = nullptr;
    QLineEdit *m_link = nullptr;
    QLineEdit *m_purchaseDate = nullptr;
    AmountField *m_purchaseValue = nullptr;
    QLineEdit *m_year = nullptr;
    LookupField *m_supplier = nullptr;
    LookupField *m_storage = nullptr;
    LookupField *m_lender = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QPlainTextEdit *m_contents = nullptr;
    QPlainTextEdit *m_remarks = nullptr;
    LinkGrid *m_tags = nullptr;
    LinkGrid *m_techniques = nullptr;
};

// The one instance, created at start-up.
extern TEditionmedia *Editionmedia;
