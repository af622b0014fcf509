/*
 * Generates a collection file of random but repeatable rows for the benchmarks. write() creates an
 * empty collection in today's schema and seeds a Writer. It draws a dozen prop pictures from that
 * seed, then fills every table through Writer::fill inside one transaction. For versions below 8,
 * the rows go to a temporary file in today's schema first; copyInto then carries the columns both
 * schemas share into a file that SchemaHistory lays out as the older version. Every random draw
 * comes from the one seeded generator in a fixed order, so the order of the calls is part of what
 * a seed produces.
 */
#include "Generator.h"

#include "SchemaHistory.h"
#include "common/FieldRules.h"
#include "store/CollectionStore.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <QVariant>

namespace Generator {

namespace {

// Word lists drawn through PICK; reordering or resizing any list changes which words a given seed
// yields from then on.
const char *const Objects[] = {"Gobelets",
                               "Anneaux chinois",
                               "Foulard",
                               "Boîte à double fond",
                               "Jeu biseauté",
                               "Corde coupée",
                               "Pièces de cuivre",
                               "Éventail",
                               "Baguette lumineuse",
                               "Chapeau haut-de-forme",
                               "Dés géants",
                               "Tube à foulards",
                               "Plateau à colombes",
                               "Valise d'évasion",
                               "Cartes géantes",
                               "Bougie escamotable",
                               "Œuf en soie",
                               "Clé tordue",
                               "Billet déchiré",
                               "Éponges rouges"};
const char *const Qualities[] = {"en laiton", "pliant", "de scène",         "de poche", "ancien",   "à ressort",
                                 "lumineux",  "truqué", "en bois d'érable", "émaillé",  "de salon", "miniature"};
const char *const Books[] = {"Traité de l'escamotage", "Leçons de cartomagie",   "Mémoires d'un prestidigitateur",
                             "La magie des pièces",    "Routines pour la scène", "Secrets du close-up",
                             "L'art de la méprise",    "Cahiers de mentalisme",  "Effets pour enfants",
                             "Manipulations élégantes"};
const char *const Routines[] = {"Les trois gobelets",    "La carte ambitieuse", "Le foulard qui s'envole",
                                "La prédiction scellée", "Les anneaux liés",    "La pièce voyageuse",
                                "Le billet restauré",    "L'œuf du néant",      "La corde magique",
                                "Le verre qui disparaît"};
const char *const FirstNames[] = {"Émile", "Hélène", "François", "Léa",  "Jérôme", "Cécile",
                                  "Noël",  "Zoé",    "Gaëtan",   "Inès", "Benoît", "Maëlle"};
const char *const LastNames[] = {"Lefèvre", "Moreau", "Bérard",  "Fauré",    "Dupré",
                                 "Château", "Girard", "Rivière", "Lemaître", "Mercier"};
const char *const Places[] = {"Armoire", "Malle de tournée", "Étagère", "Tiroir", "Caisse", "Valise", "Carton"};
const char *const Cities[] = {"Paris", "Lyon", "Besançon", "Nîmes", "Orléans", "Sète", "Genève", "Liège"};
// Purchase values as users type them, good and bad.
const char *const Amounts[] = {"12,50", "7.5", "12,50 €", "1.234,5", "", "abc", "300", "0", "45,9", "19.99"};

// Picks one entry uniformly from the n entries of `list`, decoded as UTF-8 because the lists hold
// accented letters.
QString word(QRandomGenerator &r, const char *const *list, int n)
{
    // bounded(n) gives 0..n-1, so n must be the list's true length and at least 1.
    return QString::fromUtf8(list[r.bounded(n)]);
}
// The sizeof division counts entries only on a real array; handed a pointer, it would yield a
// wrong count.
#define PICK(r, list) word(r, list, int(sizeof(list) / sizeof(list[0])))

// Returns the text "1" with the given chance in percent, else "0". For example, flag(r, 30) gives
// "1" when the draw in 0..99 is below 30, about three times in ten. The flag columns receive these
// texts.
QString flag(QRandomGenerator &r, int percent)
{
    return r.bounded(100) < percent ? QStringLiteral("1") : QStringLiteral("0");
}

// A picture of a prop: gradient, shapes and grain, so it compresses like a photograph.
QByteArray picture(QRandomGenerator &r, bool png)
{
    // PNG pictures are small, 180 to 299 pixels wide; JPEG ones are 500 to 1099 wide. Height keeps
    // a 4:3 ratio: a width of 200 gives 150.
    const int w = png ? 180 + r.bounded(120) : 500 + r.bounded(600);
    const int h = w * 3 / 4;
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    // The diagonal gradient runs between two random colours, giving the picture smooth areas to
    // compress.
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, QColor::fromHsv(r.bounded(360), 120 + r.bounded(100), 80 + r.bounded(120)));
    g.setColorAt(1, QColor::fromHsv(r.bounded(360), 80 + r.bounded(100), 40 + r.bounded(120)));
    p.fillRect(image.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    // Twelve half-transparent ellipses of random place and size add edges over the gradient.
    for (int i = 0; i < 12; ++i) {
        p.setBrush(QColor::fromHsv(r.bounded(360), 200, 200, 160));
        p.setPen(Qt::NoPen);
        p.drawEllipse(r.bounded(w), r.bounded(h), 20 + r.bounded(w / 3), 20 + r.bounded(h / 3));
    }
    // The painter must end before the pixels are changed by hand through scanLine.
    p.end();
    // Per-pixel grain: each pixel moves by the same offset n in -12..11 on all three channels,
    // clamped to 0..255, which keeps JPEG sizes close to those of photographs.
    for (int y = 0; y < h; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int n = int(r.bounded(24)) - 12;
            const QRgb c = line[x];
            line[x] = qRgb(qBound(0, qRed(c) + n, 255), qBound(0, qGreen(c) + n, 255), qBound(0, qBlue(c) + n, 255));
        }
    }
    QByteArray bytes;
    // JPEG is tried at qualities 85, 70, 55 and 40, stopping at the first result of at most 300
    // KB. If even quality 40 is larger, those bytes are kept. PNG ignores quality (-1) and leaves
    // after the first save.
    for (int quality = 85; quality >= 30; quality -= 15) {
        bytes.clear();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, png ? "PNG" : "JPEG", png ? -1 : quality);
        if (bytes.size() <= 300 * 1024 || png)
            break;
    }
    return bytes;
}

// Holds the connection, the seeded generator and the options while fill() inserts rows. It also
// holds the counts handed back to the caller, the text of the first failure, and the pictures that
// visuel() hands out.
struct Writer {
    // Connection to the file being filled; write() sets it and clears it before the connection is
    // removed.
    QSqlDatabase db;
    QRandomGenerator r;
    Options o;
    Counts counts;
    // Set by run() on the first failing prepare or exec; fill() then stops at once.
    QString error;
    // The pictures drawn before filling; records pick among them, so one picture may be stored
    // many times.
    QVector<QByteArray> pictures;
    // Bytes stored in visuel for records without a picture of their own.
    QByteArray placeholder;

    // Runs one statement with its values bound by position. The same QSqlQuery is passed through
    // each loop of fill(), so a statement is prepared only when its text differs from the last
    // one. Each table's loop thus prepares once, and the later rows only bind and execute.
    bool run(QSqlQuery &q, const QString &sql, const QVariantList &values)
    {
        // A prepare failure records the driver's message alone; an exec failure also appends the
        // SQL, so the failing table can be told apart.
        if (q.lastQuery() != sql && !q.prepare(sql)) {
            error = q.lastError().text();
            return false;
        }
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        if (!q.exec()) {
            error = q.lastError().text() + QStringLiteral(" — ") + sql;
            return false;
        }
        return true;
    }

    // Returns a random picture from the pool with probability o.pictureShare, counting it and its
    // size each time. Otherwise it returns the placeholder. With a share of 0.05, about one record
    // in twenty gets a picture.
    QByteArray visuel()
    {
        if (r.generateDouble() < o.pictureShare) {
            const QByteArray &b = pictures.at(r.bounded(pictures.size()));
            ++counts.pictures;
            // Bytes are summed per use, so a picture chosen twice counts twice.
            counts.pictureBytes += b.size();
            return b;
        }
        return placeholder;
    }

    // A random id in 1..n, or 0 when n is not positive.
    qint64 some(int n) { return n > 0 ? 1 + r.bounded(n) : 0; }
    // With the given chance in percent, a random id in 1..n, else 0. For example, maybe(authors,
    // 60) links about six rows in ten to an author.
    qint64 maybe(int n, int percent) { return r.bounded(100) < percent ? some(n) : 0; }

    // Two draws, first name then last name.
    QString personName() { return PICK(r, FirstNames) + QLatin1Char(' ') + PICK(r, LastNames); }

    // Inserts every table in an order that lets later rows point at ids already drawn: lookup
    // tables first, then the three main kinds, then the link tables, sequences and bookmarks. It
    // returns false at the first failing statement, with error set.
    bool fill()
    {
        const int n = o.records;
        // Table sizes scale with the record count but have minimums. With 1000 records: 50 places,
        // 20 tags, 50 authors, 10 suppliers, 100 contacts and 20 techniques.
        const int places = qMax(10, n / 20), tags = qMax(20, n / 50), authors = qMax(10, n / 20);
        const int suppliers = qMax(5, n / 100), contacts = qMax(10, n / 10), techniques = qMax(10, n / 50);
        QSqlQuery q(db);
        // Place names carry the loop number, so two places never share a name even when the same
        // word is drawn.
        for (int i = 1; i <= places; ++i)
            if (!run(q, QStringLiteral("INSERT INTO rangement ( nom , description ) VALUES ( :nom , :description )"),
                     {QStringLiteral("%1 n°%2").arg(PICK(r, Places)).arg(i),
                      QStringLiteral("Pièce du fond, côté gauche")}))
                return false;
        for (int i = 1; i <= tags; ++i)
            if (!run(q, QStringLiteral("INSERT INTO categorie ( nom ) VALUES ( :nom )"),
                     {QStringLiteral("Balise %1 %2").arg(PICK(r, Qualities)).arg(i)}))
                return false;
        for (int i = 1; i <= authors; ++i)
            if (!run(q, QStringLiteral("INSERT INTO auteurs ( nom ) VALUES ( :nom )"),
                     {QStringLiteral("%1 %2").arg(personName()).arg(i)}))
                return false;
        // About 60 % of techniques get an author id in 1..authors; the rest get 0.
        for (int i = 1; i <= techniques; ++i)
            if (!run(q,
                     QStringLiteral("INSERT INTO techniques ( nom, id_auteur, description ) VALUES ( "
                                    ":nom,:id_auteur,:description )"),
                     {QStringLiteral("Technique %1 %2").arg(PICK(r, Qualities)).arg(i), maybe(authors, 60),
                      QStringLiteral("Passe décrite pas à pas.")}))
                return false;
        for (int i = 1; i <= suppliers; ++i)
            if (!run(q,
                     QStringLiteral("INSERT INTO fournisseurs "
                                    "(nom,nom_contact,adresse,adresse_suite,codepostal,ville,pays,tel,email,site) "
                                    "VALUES (:nom,:nom_contact,:adresse,:adresse_suite,:codepostal,:ville,:pays,:tel,:"
                                    "email,:site)"),
                     {QStringLiteral("Boutique de magie %1").arg(i), personName(), QStringLiteral("12 rue des Écoles"),
                      QString(), QStringLiteral("75005"), PICK(r, Cities), QStringLiteral("France"),
                      QStringLiteral("01 23 45 67 89"), QStringLiteral("boutique%1@exemple.fr").arg(i),
                      QStringLiteral("https://boutique%1.exemple.fr").arg(i)}))
                return false;
        // The four contact flags are drawn independently at 30, 20, 40 and 5 %, so a contact may
        // carry several or none.
        for (int i = 1; i <= contacts; ++i) {
            if (!run(q,
                     QStringLiteral("INSERT INTO contacts ( "
                                    "nom,commentaire,adresse,adresse_suite,codepostal,ville,pays,tel,email,site,"
                                    "isArtiste,isProspection,isClient,isAdministration,fax,siret ) VALUES ( "
                                    ":nom,:commentaire,:adresse,:adresse_suite,:codepostal,:ville,:pays,:tel,:email,"
                                    ":site,:isArtiste,:isProspection,:isClient,:isAdministration,:fax,:siret )"),
                     {QStringLiteral("%1 %2").arg(personName()).arg(i), QStringLiteral("Rencontré au festival"),
                      QStringLiteral("3 place de la Mairie"), QString(), QStringLiteral("69001"), PICK(r, Cities),
                      QStringLiteral("France"), QStringLiteral("06 12 34 56 78"),
                      QStringLiteral("contact%1@exemple.fr").arg(i), QString(), flag(r, 30), flag(r, 20), flag(r, 40),
                      flag(r, 5), QString(), QString()}))
                return false;
            ++counts.contacts;
        }
        // Equipment ids are set explicitly from 1 to n, so the link loops below can draw ids with
        // some(n). The values list is a braced list, evaluated left to right, which fixes the
        // order of the random draws.
        for (int i = 1; i <= n; ++i) {
            // Drawn once and used twice: the flag column and the rule that only consumables get a
            // quantity, 0..39.
            const QString consumable = flag(r, 15);
            if (!run(
                    q,
                    QStringLiteral("INSERT INTO materiels "
                                   "(id,nom,designation,isAcommander,isHS,isMaintenance,isConsommable,quantite,date_"
                                   "achat,valeur_achat,id_fournisseur,id_rangement,description,id_pret,url,visuel, "
                                   "isImport) VALUES "
                                   "(:id,:nom,:designation,:isacommander,:ishs,:ismaintenance,:isconsommable,:"
                                   "quantite,:date_achat,:valeur_achat,:id_fournisseur,:id_rangement,:description,:"
                                   "id_pret,:url,:visuel,:isImport)"),
                    {i, QStringLiteral("%1 %2 %3").arg(PICK(r, Objects), PICK(r, Qualities)).arg(i),
                     QStringLiteral("Modèle %1").arg(PICK(r, Qualities)), flag(r, 10), flag(r, 5), flag(r, 5),
                     consumable, consumable == QLatin1String("1") ? QString::number(r.bounded(40)) : QString(),
                     QStringLiteral("%1/%2/20%3").arg(1 + r.bounded(28)).arg(1 + r.bounded(12)).arg(10 + r.bounded(16)),
                     PICK(r, Amounts), maybe(suppliers, 70), maybe(places, 85),
                     QStringLiteral("Acheté pour la tournée ; se range à plat.\nVérifier le mécanisme avant chaque "
                                    "spectacle."),
                     maybe(contacts, 3), QStringLiteral("https://exemple.fr/materiel?id=%1").arg(i), visuel(),
                     r.bounded(100) < 4 ? 1 : 0}))
                return false;
            ++counts.equipment;
        }
        // Each document gets one kind in 0..8. Kinds 0 to 6 set exactly one of the seven media
        // flags, kind 7 sets isFichier with a file name under a path placeholder, and kind 8 sets
        // isNotes. Exactly one flag is "1" per row.
        for (int i = 1; i <= n; ++i) {
            const int kind = r.bounded(9);
            // Returns "1" only for the drawn kind, so the nine flags of a row are mutually
            // exclusive.
            auto is = [kind](int k) { return kind == k ? QStringLiteral("1") : QStringLiteral("0"); };
            if (!run(q,
                     QStringLiteral("INSERT INTO medias (id,nom,description,commentaire,isLivre,isEbook,isDVD,"
                                    "isStreaming,isK7,isVideo, "
                                    "isNotice,nom_fichier,url,date_achat,valeur_achat,annee_publication,id_"
                                    "fournisseur,id_rangement,id_auteur,contenu,id_pret,visuel,isFichier,isNotes,"
                                    "iSimport) VALUES "
                                    "(:id,:nom,:description,:commentaire,:isLivre,:isEbook,:isDVD,:isStreaming,:isK7,"
                                    ":isVideo,:isNotice,:nom_fichier,:url,:date_achat,:valeur_achat,:annee_"
                                    "publication,:id_fournisseur,:id_rangement,:id_auteur,:contenu,:id_pret,:visuel,"
                                    ":isFichier,:isNotes,:iSimport)"),
                     {i,
                      QStringLiteral("%1, tome %2").arg(PICK(r, Books)).arg(i),
                      QStringLiteral("Édition reliée"),
                      QStringLiteral("À relire"),
                      is(0),
                      is(1),
                      is(2),
                      is(3),
                      is(4),
                      is(5),
                      is(6),
                      kind == 7 ? QStringLiteral("%%DATABASE_PATH%%\\docs\\livre%1.pdf").arg(i) : QString(),
                      QString(),
                      QStringLiteral("2019"),
                      PICK(r, Amounts),
                      QString::number(1950 + r.bounded(75)),
                      maybe(suppliers, 50),
                      maybe(places, 80),
                      maybe(authors, 90),
                      QStringLiteral("Chapitre 1 : les bases. Chapitre 2 : la présentation."),
                      maybe(contacts, 2),
                      visuel(),
                      is(7),
                      is(8),
                      r.bounded(100) < 4 ? 1 : 0}))
                return false;
            ++counts.documentation;
        }
        // Each routine gets one of five statuses, and st() sets exactly one of the five status
        // flags.
        for (int i = 1; i <= n; ++i) {
            const int status = r.bounded(5);
            auto st = [status](int k) { return status == k ? QStringLiteral("1") : QStringLiteral("0"); };
            if (!run(q,
                     QStringLiteral("INSERT INTO routines (id,nom,id_createur,visuel, "
                                    "isMaitrise,isAtravailler,isIdee,isAbandon,isCulture,description,preparation,"
                                    "modus,remarques,fiche_technique,bande_son,nom_fichier,url,duree,evaluation,"
                                    "difficulte,isImport,fiche_technique_interne,demo) VALUES (:id,:nom,:id_"
                                    "createur,:visuel, :isMaitrise,:isAtravailler,:isIdee,:isAbandon,:isCulture,:"
                                    "description,:preparation,:modus,:remarques,:fiche_technique,:bande_son,:nom_"
                                    "fichier,:url,:duree,:evaluation,:difficulte,:isImport,:fiche_technique_interne,:"
                                    "demo)"),
                     {i,
                      QStringLiteral("%1 n°%2").arg(PICK(r, Routines)).arg(i),
                      maybe(authors, 70),
                      visuel(),
                      st(0),
                      st(1),
                      st(2),
                      st(3),
                      st(4),
                      QStringLiteral("Effet : le spectateur est bluffé."),
                      QStringLiteral("Préparer le jeu en ordre."),
                      QStringLiteral("Fausse donne puis révélation."),
                      QStringLiteral("Soigner l'entrée."),
                      QString(),
                      QString(),
                      QString(),
                      QString(),
                      QStringLiteral("00:%1:%2")
                          .arg(r.bounded(20), 2, 10, QLatin1Char('0'))
                          .arg(r.bounded(60), 2, 10, QLatin1Char('0')),
                      1 + r.bounded(5),
                      1 + r.bounded(5),
                      r.bounded(100) < 4 ? 1 : 0,
                      0,
                      QString()}))
                return false;
            ++counts.routines;
        }
        // Links: tags on every kind, techniques on documentation and routines, what routines need
        // and who saw them.
        for (int dest = 1; dest <= 3; ++dest)
            for (int i = 1; i <= n; ++i)
                for (int k = r.bounded(4); k > 0; --k)
                    if (!run(
                            q,
                            QStringLiteral(
                                "INSERT INTO lnk_categories (id_categorie,dest,id_dest) VALUES (:idcat,:dest,:iddest)"),
                            {some(tags), dest, i}))
                        return false;
        // Each record gets 0 to 2 technique links, drawn with replacement, so a record can get the
        // same technique twice.
        for (int dest = 2; dest <= 3; ++dest)
            for (int i = 1; i <= n; ++i)
                for (int k = r.bounded(3); k > 0; --k)
                    if (!run(
                            q,
                            QStringLiteral(
                                "INSERT INTO lnk_techniques (id_technique,dest,id_dest) VALUES (:idcat,:dest,:iddest)"),
                            {some(techniques), dest, i}))
                        return false;
        // For each routine: 0 to 3 equipment ids and 0 to 2 documentation ids, each in 1..n, and 0
        // to 2 contact ids.
        for (int i = 1; i <= n; ++i) {
            for (int k = r.bounded(4); k > 0; --k)
                if (!run(q, QStringLiteral("INSERT INTO lnk_materiels (id_materiel,id_dest) VALUES (:idcat,:iddest)"),
                         {some(n), i}))
                    return false;
            for (int k = r.bounded(3); k > 0; --k)
                if (!run(q, QStringLiteral("INSERT INTO lnk_medias (id_media,id_dest) VALUES (:idcat,:iddest)"),
                         {some(n), i}))
                    return false;
            for (int k = r.bounded(3); k > 0; --k)
                if (!run(q,
                         QStringLiteral("INSERT INTO lnk_spectateurs (id_spectateur,id_dest) VALUES (:idcat,:iddest)"),
                         {some(contacts), i}))
                    return false;
        }
        // With 1000 records there are 10 sequences, each with 3 to 10 routines at positions 1..k.
        // Routines are drawn with replacement, so one may appear twice in a sequence.
        const int sequences = qMax(3, n / 100);
        for (int s = 1; s <= sequences; ++s) {
            if (!run(q,
                     QStringLiteral("INSERT INTO enchainements (id,nom,description,fiche_technique_interne) VALUES "
                                    "(:id,:nom,:description,:fiche_technique_interne)"),
                     {s, QStringLiteral("Spectacle d'été n°%1").arg(s), QStringLiteral("Salle des fêtes"), 0}))
                return false;
            for (int pos = 1, k = 3 + r.bounded(8); pos <= k; ++pos)
                if (!run(q,
                         QStringLiteral("INSERT INTO lnk_enchainements (id_routine,id_enchainement,position) VALUES "
                                        "(:id_routine,:id_enchainement,:position)"),
                         {some(n), s, pos}))
                    return false;
        }
        // Bookmarks: at least 10, or a tenth of the record count.
        for (int i = 1; i <= qMax(10, n / 10); ++i)
            if (!run(q,
                     QStringLiteral(
                         "INSERT INTO bookmarks (id,nom,url,description) VALUES (:id,:nom,:url,:description)"),
                     {i, QStringLiteral("Forum de magie %1").arg(i),
                      QStringLiteral("https://forum.exemple.fr/fil?id=%1").arg(i),
                      QStringLiteral("Discussions sur les effets de scène")}))
                return false;
        return true;
    }
};

// Copies the rows of `source` (today's schema) into `target` (an older one): the columns the two share.
bool copyInto(const QString &source, const QString &target, QString *error)
{
    // A unique connection name keeps this connection apart from write()'s and from any other still
    // registered with Qt.
    const QString name = QStringLiteral("generator-old-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    bool ok = true;
    {
        // Opens the older-schema file as main and attaches the current one as src, so a single
        // INSERT ... SELECT copies across files.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(target);
        ok = db.open();
        QSqlQuery q(db);
        // Single quotes in the path are doubled for the SQL literal: a path containing O'Brien
        // becomes 'O''Brien'.
        ok = ok && q.exec(QStringLiteral("ATTACH DATABASE '%1' AS src")
                              .arg(QString(source).replace(QLatin1Char('\''), QStringLiteral("''"))));
        // One transaction covers the whole copy, committed only if every step succeeded.
        ok = ok && db.transaction();
        // The tables come from the target, so tables that exist only in today's schema are never
        // copied.
        const QStringList tables = db.tables();
        for (const QString &t : tables) {
            // Once a step has failed, the remaining tables are skipped rather than half-copied.
            if (!ok || t == QLatin1String("vorelis_info") || t.startsWith(QLatin1String("sqlite_")))
                continue;
            const QSqlRecord old = db.record(t);
            QStringList shared;
            QSqlQuery cols(db);
            // table_info returns one row per source column, with the column name at index 1; names
            // are compared in lower case.
            cols.exec(QStringLiteral("PRAGMA src.table_info(%1)").arg(t));
            QStringList sourceCols;
            while (cols.next())
                sourceCols << cols.value(1).toString().toLower();
            // The shared columns keep the target's order and spelling.
            for (int i = 0; i < old.count(); ++i)
                if (sourceCols.contains(old.fieldName(i).toLower()))
                    shared << old.fieldName(i);
            if (shared.isEmpty())
                continue;
            const QString list = shared.join(QLatin1Char(','));
            // The target table is emptied before the copy, so only the generated rows remain. The
            // column list serves both the INSERT and the SELECT through the repeated %2.
            ok = q.exec(QStringLiteral("DELETE FROM main.%1").arg(t)) &&
                 q.exec(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM src.%1").arg(t, list));
        }
        ok = ok && db.commit();
        // The message is that of the main query, the last statement that ran.
        if (!ok && error)
            *error = q.lastError().text();
        // The query is finished and the connection closed inside the scope, so no handle is alive
        // when removeDatabase runs.
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

} // namespace

// For version 8 or later, the generated rows go straight into `path`. For an older version, they
// are built in a ".current.tmp" file beside it and then copied into a file of that version. For
// example, version 3 fills "x.vrl.current.tmp" and copies into "x.vrl".
bool write(const QString &path, const Options &options, Counts *counts, QString *error)
{
    QString err;
    const QString current = options.version >= 8 ? path : path + QStringLiteral(".current.tmp");
    QFile::remove(path);
    // createFile lays out today's schema; on failure nothing has been generated and the counts
    // stay untouched.
    if (!CollectionStore::createFile(current, QStringLiteral("Collection de démonstration"), &err)) {
        if (error)
            *error = err;
        return false;
    }
    const QString name = QStringLiteral("generator-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    bool ok = false;
    // Declared outside the inner scope so that its counts can still be read after the connection
    // has been removed.
    Writer w;
    {
        w.db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        w.db.setDatabaseName(current);
        // The generator is seeded before the pictures are drawn, so the pictures are part of what
        // a seed reproduces.
        w.r.seed(options.seed);
        w.o = options;
        if (w.db.open()) {
            QSqlQuery pragma(w.db);
            // Journal and syncing are off: the file is rebuilt from nothing on failure, so
            // durability is not needed and the inserts run faster.
            pragma.exec(QStringLiteral("PRAGMA journal_mode=OFF"));
            pragma.exec(QStringLiteral("PRAGMA synchronous=OFF"));
            // Twelve pictures: indices 2, 5, 8 and 11 are PNG, the other eight JPEG.
            for (int i = 0; i < 12; ++i)
                w.pictures << picture(w.r, i % 3 == 2);
            w.placeholder = FieldRules::placeholderBytes();
            w.db.transaction();
            ok = w.fill();
            // On failure the transaction is rolled back; the comma expression then yields false.
            ok = ok ? w.db.commit() : (w.db.rollback(), false);
            err = w.error;
        } else {
            err = w.db.lastError().text();
        }
        w.db.close();
        // Dropping the handle before removeDatabase prevents Qt from warning about a connection
        // still in use.
        w.db = QSqlDatabase();
    }
    QSqlDatabase::removeDatabase(name);
    if (ok && options.version < 8) {
        // The older-version file is laid out first, then filled; the temporary file is removed
        // whether or not this succeeds.
        ok = SchemaHistory::writeFile(path, options.version) && copyInto(current, path, &err);
        QFile::remove(current);
    }
    // Counts are handed back even on failure, holding what was inserted before the error.
    if (counts)
        *counts = w.counts;
    if (error)
        *error = err;
    return ok;
}

} // namespace Generator
