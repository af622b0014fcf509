#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include <array>

// The figures of the statistics window, each read by one grouped statement. Purchase values and
// dates are read where they are stored, through SQL functions installed on the connection, so that
// the grouping stays in the database; what cannot be read is counted apart, never dropped.
namespace CollectionFigures {

// ---- Reading rules ------------------------------------------------------------------------

// A stored purchase value by the amount rule of the editors: the digits, "," and "." kept in
// order, at most one separator and at least one digit. False for an empty or unreadable text.
bool amount(const QString &stored, double *value);
bool amount(const char *utf8, int size, double *value);

// A stored purchase date: "12/03/2019" (also with "." or "-", one or two digits for the day and
// the month), "03/2019", "2019" or "2019-03-12". A date that does not exist is unreadable.
struct PurchaseDate {
    enum State { Empty, Unreadable, Read };
    State state = Empty;
    int year = 0;
    int month = 0; // 0 when the text gives only the year
};
PurchaseDate purchaseDate(const QString &stored);
PurchaseDate purchaseDate(const char *utf8, int size);

// Installs on `db` the functions the statements use: vorelis_amount(text) (the value or NULL),
// vorelis_year(text) (NULL when empty, 0 when unreadable, else the year) and
// vorelis_month(text) (the month, 0 when the text gives none), vorelis_seconds(text) (a duration "hh:nn:ss" in seconds,
// 0 when unreadable).
bool installFunctions(const QSqlDatabase &db);

// ---- Figures ------------------------------------------------------------------------------

// Purchase values of one kind of record.
struct ValueCount {
    double value = 0;      // the sum of the readable values
    qint64 records = 0;    // every record
    qint64 valued = 0;     // records with a readable value
    qint64 emptyValue = 0; // records without a value
    qint64 unreadableValue = 0;
};
struct ValueTotals {
    ValueCount equipment, documentation;
};
bool valueTotals(const QSqlDatabase &db, ValueTotals *out);

// One bar: a record (storage place, contact, routine...) and its figure for each kind.
struct Bar {
    qint64 id = 0; // 0: no such record (no storage place, a deleted contact) or "Autres"
    QString label;
    double equipment = 0;
    double documentation = 0;
    double total() const { return equipment + documentation; }
};

// Purchase value by storage place, largest first; records without a place (or whose place no
// longer exists) under id 0 "Sans rangement". Places whose value sums to 0 are left out.
bool valueByPlace(const QSqlDatabase &db, QVector<Bar> *out);

// The first `keep` bars, then one bar "Autres" summing the rest (when there is a rest).
QVector<Bar> topWithOthers(const QVector<Bar> &bars, int keep);

// Purchases of one year by month (index 0 = January); dates giving only the year counted apart.
struct MonthPurchases {
    int year = 0;
    std::array<qint64, 12> equipment{};
    std::array<qint64, 12> documentation{};
    qint64 withoutMonth = 0;
};

// Purchases per year.
struct YearPurchases {
    int year = 0;
    qint64 equipment = 0, documentation = 0;           // records bought that year
    double equipmentValue = 0, documentationValue = 0; // their readable values
};
struct Purchases {
    QVector<YearPurchases> years; // in ascending order
    // Records counted apart, by kind: without a date, with an unreadable date, dated but without
    // a readable value (counted in their year, not in its value).
    qint64 equipmentUndated = 0, documentationUndated = 0;
    qint64 equipmentBadDate = 0, documentationBadDate = 0;
    qint64 equipmentWithoutValue = 0, documentationWithoutValue = 0;
    MonthPurchases lastYear; // the months of the last year in `years`
};
bool purchases(const QSqlDatabase &db, Purchases *out);
// The months of any one year.
bool purchasesByMonth(const QSqlDatabase &db, int year, MonthPurchases *out);

// A labelled count; `key` says which list shows the same records (see the statistics window).
struct Count {
    QString label;
    qint64 count = 0;
};
// Equipment to order, out of service, in maintenance, consumables, lent; in that order.
bool equipmentStates(const QSqlDatabase &db, QVector<Count> *out);
// Documentation by kind, in the order of the kind report, then "Aucun type affecté" (the nine
// flags all stored "0"). A record with several kinds counts in each.
bool documentationKinds(const QSqlDatabase &db, QVector<Count> *out);
// Routines by status, in the order of the status report, then "Aucun type affecté".
bool routineStatuses(const QSqlDatabase &db, QVector<Count> *out);

// Routines by rating and by difficulty, 0 to 10; other or missing values counted apart.
struct Scales {
    std::array<qint64, 11> rating{};
    std::array<qint64, 11> difficulty{};
    qint64 ratingOutside = 0, difficultyOutside = 0;
};
bool scales(const QSqlDatabase &db, Scales *out);

// The total duration of each sequence (a routine placed twice counts twice; an unreadable
// duration counts as 0, as in the sequence editor), longest first.
struct SequenceDuration {
    qint64 id = 0;
    QString name;
    qint64 seconds = 0;
    qint64 routines = 0;
};
bool sequenceDurations(const QSqlDatabase &db, QVector<SequenceDuration> *out);
// "[hh]:nn:ss", hours without wrap.
QString durationText(qint64 seconds);

// Items lent per contact (equipment and documentation), most first; loans to a contact that no
// longer exists under id 0 "Contact supprimé".
bool loansByContact(const QSqlDatabase &db, QVector<Bar> *out);
// Distinct routines seen per audience (contact), most first; in `equipment`.
bool routinesPerAudience(const QSqlDatabase &db, QVector<Bar> *out);
// Distinct audiences per routine, most first; in `equipment`.
bool audiencesPerRoutine(const QSqlDatabase &db, QVector<Bar> *out);

// Every figure of the window.
struct All {
    ValueTotals totals;
    QVector<Bar> places;
    Purchases bought;
    QVector<Count> equipment, documentation, routines;
    Scales marks;
    QVector<SequenceDuration> sequences;
    QVector<Bar> loans, perAudience, perRoutine;
    qint64 routineCount = 0;
    bool ok = false;
    QString error;
};
// On a connection where installFunctions() was called.
All compute(const QSqlDatabase &db);
// On a connection of its own, read-only, to the collection file (for a thread of its own).
All computeFromFile(const QString &file);

} // namespace CollectionFigures
