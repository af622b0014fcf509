/*
 * Declares, as function-local statics built on first call, the Kind of each record table the
 * exchange file carries and of the authors. Each column entry gives the SQL name, the stored type,
 * the typing limit, the exchange element, the import rule and the export rank, from which
 * RecordKind derives every statement. In each of the three exchanged kinds the export ranks run
 * from 1 without gaps or repeats, fixing the element order of the XML export. Those three kinds
 * let the editor choose ids and reset their import marker on each save; the authors have neither.
 */
#include "common/RecordKinds.h"

namespace RecordKinds {

using RecordKind::Import;
using RecordKind::Type;

namespace {
// Turns a Latin-1 literal into a QString, keeping the brace lists short; only ASCII names pass
// through it.
QString s(const char *text)
{
    return QLatin1String(text);
}
} // namespace

const RecordKind::Kind &equipment()
{
    // Reference columns given only a name and a type keep an empty element, Import::Blank and rank
    // 0: they are neither exchanged nor exported, and an import stores 0 for them. The picture has
    // no element and rank 0, so exportStatement adds it by column name, while Import::Picture
    // still makes importStatement bind it. The trailing true is editorIds.
    static const RecordKind::Kind k{
        s("materiels"),
        {
            // Names are taken as read: an item's name is not trimmed on import.
            {s("nom"), Type::Text, 255, s("nom"), Import::AsRead, 1},
            {s("designation"), Type::Text, 255, s("designation"), Import::AsRead, 2},
            {s("isAcommander"), Type::Flag, 0, s("a_commander"), Import::Flag, 5},
            {s("isHS"), Type::Flag, 0, s("hors_service"), Import::Flag, 7},
            {s("isMaintenance"), Type::Flag, 0, s("en_maintenance"), Import::Flag, 6},
            {s("isConsommable"), Type::Flag, 0, s("consommable"), Import::Flag, 4},
            {s("quantite"), Type::Text, 255, s("quantite"), Import::AsRead, 8},
            {s("date_achat"), Type::Text, 10, s("date_achat"), Import::AsRead, 11},
            {s("valeur_achat"), Type::Amount, 255, s("valeur_achat"), Import::Amount, 10},
            {s("id_fournisseur"), Type::Reference},
            {s("id_rangement"), Type::Reference},
            {s("description"), Type::Text, 0, s("description"), Import::AsRead, 3},
            {s("id_pret"), Type::Reference},
            {s("url"), Type::Text, 255, s("url"), Import::AsRead, 9},
            {s("visuel"), Type::Picture, 0, QString(), Import::Picture},
        },
        // A saved item is no longer marked as imported.
        {{s("isImport"), s("0")}},
        true,
    };
    // The reference is to a static built once, so it stays valid for the rest of the program and
    // callers may keep column pointers into it.
    return k;
}

const RecordKind::Kind &documentation()
{
    // id_auteur is imported through Import::Author and exported as the author's name by the join
    // in exportStatement. isFichier is not read from its own element: Import::HasFile derives it
    // from nom_fichier. The marker column is named "iSimport" exactly as written, since the fixed
    // pair's name goes straight into the SQL.
    static const RecordKind::Kind k{
        s("medias"),
        {
            {s("nom"), Type::Text, 255, s("nom"), Import::Trimmed, 1},
            {s("description"), Type::Text, 0, s("description"), Import::AsRead, 3},
            {s("commentaire"), Type::Text, 0, s("commentaire"), Import::AsRead, 7},
            {s("isLivre"), Type::Flag, 0, s("livre"), Import::Flag, 13},
            {s("isEbook"), Type::Flag, 0, s("ebook"), Import::Flag, 10},
            {s("isDVD"), Type::Flag, 0, s("dvd"), Import::Flag, 9},
            {s("isStreaming"), Type::Flag, 0, s("streaming"), Import::Flag, 16},
            {s("isK7"), Type::Flag, 0, s("k7"), Import::Flag, 12},
            {s("isVideo"), Type::Flag, 0, s("video"), Import::Flag, 17},
            {s("isNotice"), Type::Flag, 0, s("notice"), Import::Flag, 15},
            {s("nom_fichier"), Type::Text, 0, s("nom_fichier"), Import::Path, 18},
            {s("url"), Type::Text, 255, s("url"), Import::AsRead, 19},
            {s("date_achat"), Type::Text, 10, s("date_achat"), Import::AsRead, 8},
            {s("valeur_achat"), Type::Amount, 255, s("valeur_achat"), Import::Amount, 5},
            // Typed up to 255 although the column is declared for 4: SQLite keeps it whole.
            {s("annee_publication"), Type::Text, 255, s("annee_publication"), Import::AsRead, 6},
            {s("id_fournisseur"), Type::Reference},
            {s("id_rangement"), Type::Reference},
            {s("id_auteur"), Type::Reference, 0, s("nom_auteur"), Import::Author, 2},
            {s("contenu"), Type::Text, 0, s("contenu"), Import::AsRead, 4},
            {s("id_pret"), Type::Reference},
            {s("visuel"), Type::Picture, 0, QString(), Import::Picture},
            // Whether a resource is a file follows from its path, not from the file's own flag.
            {s("isFichier"), Type::Flag, 0, s("fichier"), Import::HasFile, 11},
            {s("isNotes"), Type::Flag, 0, s("notes_de_conf"), Import::Flag, 14},
        },
        // A saved resource is no longer marked as imported (the column is spelt so in this table).
        {{s("iSimport"), s("0")}},
        true,
    };
    return k;
}

const RecordKind::Kind &routines()
{
    // evaluation and difficulte are typed Reference, so an editor save binds them through
    // toLongLong and an empty field becomes 0, whereas Import::Mark leaves NULL for an empty one.
    // The last two columns use Import::None with no element and rank 0: importStatement leaves
    // them out, so imported rows keep NULL, and they are never exported.
    static const RecordKind::Kind k{
        s("routines"),
        {
            {s("nom"), Type::Text, 255, s("nom"), Import::Trimmed, 1},
            {s("id_createur"), Type::Reference, 0, s("nom_auteur"), Import::Author, 2},
            {s("visuel"), Type::Picture, 0, QString(), Import::Picture},
            {s("isMaitrise"), Type::Flag, 0, s("maitrise"), Import::Flag, 7},
            {s("isAtravailler"), Type::Flag, 0, s("a_travailler"), Import::Flag, 10},
            {s("isIdee"), Type::Flag, 0, s("idee"), Import::Flag, 8},
            {s("isAbandon"), Type::Flag, 0, s("abandon"), Import::Flag, 11},
            {s("isCulture"), Type::Flag, 0, s("culture"), Import::Flag, 9},
            {s("description"), Type::Text, 0, s("description"), Import::AsRead, 3},
            {s("preparation"), Type::Text, 0, s("preparation"), Import::AsRead, 4},
            {s("modus"), Type::Text, 0, s("modus"), Import::AsRead, 5},
            {s("remarques"), Type::Text, 0, s("remarques"), Import::AsRead, 6},
            {s("fiche_technique"), Type::Text, 0, s("fiche_technique"), Import::Path, 17},
            {s("bande_son"), Type::Text, 0, s("bande_son"), Import::Path, 18},
            {s("nom_fichier"), Type::Text, 0, s("nom_fichier"), Import::Path, 16},
            {s("url"), Type::Text, 255, s("url"), Import::AsRead, 12},
            {s("duree"), Type::Text, 0, s("duree"), Import::Duration, 15},
            // Whole numbers 0 to 10, bound as integers.
            {s("evaluation"), Type::Reference, 0, s("evaluation"), Import::Mark, 13},
            {s("difficulte"), Type::Reference, 0, s("difficulte"), Import::Mark, 14},
            // Not in the exchange file.
            {s("fiche_technique_interne"), Type::Reference, 0, QString(), Import::None},
            {s("demo"), Type::Text, 0, QString(), Import::None},
        },
        // A saved routine is no longer marked as imported.
        {{s("isImport"), s("0")}},
        true,
    };
    return k;
}

const RecordKind::Kind &authors()
{
    // One nom column, no fixed columns and editorIds false, so insertStatement leaves the id to
    // the database; rank 0 keeps the name out of exportedColumns.
    static const RecordKind::Kind k{s("auteurs"), {{s("nom"), Type::Text, 0, s("nom"), Import::AsRead}}, {}, false};
    return k;
}

} // namespace RecordKinds
