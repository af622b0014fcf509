// Imports an exchange file into a collection and says on stdout what the log was given, batch by
// batch; the kill test stops it at random points.
#include "exchange/XmlImport.h"
#include "store/Collection.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    Collection collection;
    if (!collection.open(QString::fromLocal8Bit(argv[1])))
        return 3;
    XmlImport::Options options;
    // Small batches: the test kills it between them at many points.
    options.batchRecords = 250;
    int lines = 0;
    const XmlImport::Result result = XmlImport::run(collection.database(), QString::fromLocal8Bit(argv[2]), options,
                                                    [&lines](const QStringList &batch) {
                                                        // Record lines only: the closing line is none.
                                                        lines += batch.size() - batch.count(XmlImport::EndLine);
                                                        std::printf("logged %d\n", lines);
                                                        std::fflush(stdout);
                                                    });
    return result.outcome == XmlImport::Outcome::Done ? 0 : 1;
}
