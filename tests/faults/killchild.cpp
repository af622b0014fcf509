// One long write on a collection, run as its own process so that a test can kill it part-way:
//   vorelis_killchild xml|csv|folder|upgrade|compact COLLECTION [INPUT]
// It prints "started" once the write begins and "done" once it is over; the exit code is 0 when
// the write succeeded.
#include "exchange/CsvImport.h"
#include "exchange/MassImport.h"
#include "exchange/XmlImport.h"
#include "store/Collection.h"
#include "store/CollectionStore.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace {

void say(const char *what)
{
    std::printf("%s\n", what);
    std::fflush(stdout);
}

bool importInto(const QString &kind, const QString &file, const QString &input)
{
    Collection collection;
    QString error;
    if (!collection.open(file, &error))
        return false;
    const QString folder = QFileInfo(file).absolutePath() + QLatin1Char('/');
    say("started");
    if (kind == QLatin1String("xml")) {
        XmlImport::Options options;
        options.databasePath = folder;
        return XmlImport::run(collection.database(), input, options, {}).outcome == XmlImport::Outcome::Done;
    }
    if (kind == QLatin1String("csv")) {
        CsvImport::Options options;
        options.kind = CsvImport::Kind::Documentation;
        options.databasePath = folder;
        return CsvImport::run(collection.database(), input, options, {}).outcome == CsvImport::Outcome::Done;
    }
    return MassImport::run(collection.database(), input, folder, {}).ok;
}

// As the program upgrades an older file: the copy first, then the upgrade, then the compaction.
bool upgrade(const QString &file)
{
    say("started");
    {
        Collection collection;
        if (!collection.open(file))
            return false;
        const CollectionStore::Identity identity = CollectionStore::inspect(collection.database());
        collection.close();
        if (!CollectionStore::backup(file, CollectionStore::backupName(file, identity.version)))
            return false;
        if (!collection.open(file) || !CollectionStore::upgrade(collection.database(), identity))
            return false;
    }
    return CollectionStore::compact(file);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    const QString kind = args.at(1), file = args.at(2), input = args.value(3);
    bool ok = false;
    if (kind == QLatin1String("upgrade")) {
        ok = upgrade(file);
    } else if (kind == QLatin1String("compact")) {
        say("started");
        ok = CollectionStore::compact(file);
    } else {
        ok = importInto(kind, file, input);
    }
    say("done");
    return ok ? 0 : 1;
}
