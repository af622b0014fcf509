#pragma once

#include "common/RecordEditor.h"

#include <functional>

class LookupField;
class QLayout;
class QLineEdit;
class QPushButton;
class RecordGrid;

// The sequence editor: creates or edits one sequence with its name, description, associated
// technical sheet and routines in performance order, with their total duration; reorders the
// routines and exports the sequence as CSV. The list calls openRecord().
class TEditionenchainement : public RecordEditor
{
    Q_OBJECT
public:
    explicit TEditionenchainement(QWidget *parent = nullptr);

    QLineEdit *descriptionField() const { return part(m_description); }
    LookupField *sheetField() const { return part(m_sheet); }
    RecordGrid *routineGrid() const { return part(m_routines); }
    QLineEdit *totalField() const { return part(m_total); }
    QPushButton *csvButton() const { return part(m_csv); }

    // The ids of the routines shown, in order.
    QVector<qint64> routineIds() const;

    void AddRoutine();
    void RemoveRoutine();
    void MoveUp();
    void MoveDown();
    void ExportCsv();

protected:
    void build() override;
    void startNew() override;
    bool loadRecord(QString *error) override;
    RecordKind::SaveResult saveRecord(QString *error) override;
    void afterShowing() override;

private:
    // The routines in performance order, with the buttons that add, remove and move them.
    QLayout *routineList();
    void appendRoutine(qint64 id, const QString &name, const QString &creator, const QString &duration);
    void exchangeRows(int a, int b);
    void renumber();
    void updateTotal();

    QLineEdit *m_title = nullptr;
    QLineEdit *m_description = nullptr;
    LookupField *m_sheet = nullptr;
    RecordGrid *m_routines = nullptr;
    QLineEdit *m_total = nullptr;
    QPushButton *m_csv = nullptr;
};

// The one instance, created at start-up.
extern TEditionenchainement *Editionenchainement;
