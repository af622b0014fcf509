#include "common/RecordKinds.h"

namespace RecordKinds {

using RecordKind::Import;
using RecordKind::Type;

namespace {
QString s(const char *text)
{
    return QLatin1String(text);
}

// Set by name, so that what the column declaration gains later keeps its default here.
RecordKind::Column column(const char *name, Type type, int limit = 0, const char *element = nullptr,
                          Import import = Import::Blank, int exportRank = 0)
{
    RecordKind::Column c;
    c.name = s(name);
    c.type = type;
    c.limit = limit;
    c.element = element ? s(element) : QString();
    c.import = import;
    c.exportRank = exportRank;
    return c;
}
} // namespace

const RecordKind::Kind &equipment()
{
    static const RecordKind::Kind k{
        s("materiels"),
        {
            // Names are taken as read: an item's name is not trimmed on import.
            column("nom", Type::Text, 255, "nom", Import::AsRead, 1),
            column("designation", Type::Text, 255, "designation", Import::AsRead, 2),
            column("isAcommander", Type::Flag, 0, "a_commander", Import::Flag, 5),
            column("isHS", Type::Flag, 0, "hors_service", Import::Flag, 7),
            column("isMaintenance", Type::Flag, 0, "en_maintenance", Import::Flag, 6),
            column("isConsommable", Type::Flag, 0, "consommable", Import::Flag, 4),
            column("quantite", Type::Text, 255, "quantite", Import::AsRead, 8),
            column("date_achat", Type::Text, 10, "date_achat", Import::AsRead, 11),
            column("valeur_achat", Type::Amount, 255, "valeur_achat", Import::Amount, 10),
            column("id_fournisseur", Type::Reference),
            column("id_rangement", Type::Reference),
            column("description", Type::Text, 0, "description", Import::AsRead, 3),
            column("id_pret", Type::Reference),
            column("url", Type::Text, 255, "url", Import::AsRead, 9),
            column("visuel", Type::Picture, 0, nullptr, Import::Picture),
        },
        // A saved item is no longer marked as imported.
        {{s("isImport"), s("0")}},
        true,
    };
    return k;
}

const RecordKind::Kind &documentation()
{
    static const RecordKind::Kind k{
        s("medias"),
        {
            column("nom", Type::Text, 255, "nom", Import::Trimmed, 1),
            column("description", Type::Text, 0, "description", Import::AsRead, 3),
            column("commentaire", Type::Text, 0, "commentaire", Import::AsRead, 7),
            column("isLivre", Type::Flag, 0, "livre", Import::Flag, 13),
            column("isEbook", Type::Flag, 0, "ebook", Import::Flag, 10),
            column("isDVD", Type::Flag, 0, "dvd", Import::Flag, 9),
            column("isStreaming", Type::Flag, 0, "streaming", Import::Flag, 16),
            column("isK7", Type::Flag, 0, "k7", Import::Flag, 12),
            column("isVideo", Type::Flag, 0, "video", Import::Flag, 17),
            column("isNotice", Type::Flag, 0, "notice", Import::Flag, 15),
            column("nom_fichier", Type::Text, 0, "nom_fichier", Import::Path, 18),
            column("url", Type::Text, 255, "url", Import::AsRead, 19),
            column("date_achat", Type::Text, 10, "date_achat", Import::AsRead, 8),
            column("valeur_achat", Type::Amount, 255, "valeur_achat", Import::Amount, 5),
            // Typed up to 255 although the column is declared for 4: SQLite keeps it whole.
            column("annee_publication", Type::Text, 255, "annee_publication", Import::AsRead, 6),
            column("id_fournisseur", Type::Reference),
            column("id_rangement", Type::Reference),
            column("id_auteur", Type::Reference, 0, "nom_auteur", Import::Author, 2),
            column("contenu", Type::Text, 0, "contenu", Import::AsRead, 4),
            column("id_pret", Type::Reference),
            column("visuel", Type::Picture, 0, nullptr, Import::Picture),
            // Whether a resource is a file follows from its path, not from the file's own flag.
            column("isFichier", Type::Flag, 0, "fichier", Import::HasFile, 11),
            column("isNotes", Type::Flag, 0, "notes_de_conf", Import::Flag, 14),
        },
        // A saved resource is no longer marked as imported (the column is spelt so in this table).
        {{s("iSimport"), s("0")}},
        true,
    };
    return k;
}

const RecordKind::Kind &routines()
{
    static const RecordKind::Kind k{
        s("routines"),
        {
            column("nom", Type::Text, 255, "nom", Import::Trimmed, 1),
            column("id_createur", Type::Reference, 0, "nom_auteur", Import::Author, 2),
            column("visuel", Type::Picture, 0, nullptr, Import::Picture),
            column("isMaitrise", Type::Flag, 0, "maitrise", Import::Flag, 7),
            column("isAtravailler", Type::Flag, 0, "a_travailler", Import::Flag, 10),
            column("isIdee", Type::Flag, 0, "idee", Import::Flag, 8),
            column("isAbandon", Type::Flag, 0, "abandon", Import::Flag, 11),
            column("isCulture", Type::Flag, 0, "culture", Import::Flag, 9),
            column("description", Type::Text, 0, "description", Import::AsRead, 3),
            column("preparation", Type::Text, 0, "preparation", Import::AsRead, 4),
            column("modus", Type::Text, 0, "modus", Import::AsRead, 5),
            column("remarques", Type::Text, 0, "remarques", Import::AsRead, 6),
            column("fiche_technique", Type::Text, 0, "fiche_technique", Import::Path, 17),
            column("bande_son", Type::Text, 0, "bande_son", Import::Path, 18),
            column("nom_fichier", Type::Text, 0, "nom_fichier", Import::Path, 16),
            column("url", Type::Text, 255, "url", Import::AsRead, 12),
            column("duree", Type::Text, 0, "duree", Import::Duration, 15),
            // Whole numbers 0 to 10, bound as integers.
            column("evaluation", Type::Reference, 0, "evaluation", Import::Mark, 13),
            column("difficulte", Type::Reference, 0, "difficulte", Import::Mark, 14),
            // Not in the exchange file.
            column("fiche_technique_interne", Type::Reference, 0, nullptr, Import::None),
            column("demo", Type::Text, 0, nullptr, Import::None),
        },
        // A saved routine is no longer marked as imported.
        {{s("isImport"), s("0")}},
        true,
    };
    return k;
}

const RecordKind::Kind &authors()
{
    static const RecordKind::Kind k{s("auteurs"), {column("nom", Type::Text, 0, "nom", Import::AsRead)}, {}, false};
    return k;
}

} // namespace RecordKinds
