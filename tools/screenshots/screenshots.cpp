// Draws the README's pictures from the real windows: the main window, the equipment editor and a
// routine on a generated collection, and a technical sheet written as PDF (tools/screenshots.sh
// turns its page into a picture). Run under an X server (Xvfb) by the script.

#include "app/Application.h"
#include "app/TOptimizedatabase.h"
#include "app/UpdateChecker.h"
#include "app/Windows.h"
#include "common/Dialogs.h"
#include "sheets/SheetPdf.h"
#include "store/Session.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

QString outDir;

// Shows and raises the window, then waits 400 ms so it is laid out and painted before it is
// grabbed; prints the written path on stdout, or reports on stderr and returns false when the PNG
// cannot be saved.
bool save(QWidget *w, const QString &name)
{
    w->show();
    w->raise();
    QTest::qWait(400);
    const QString path = QDir(outDir).filePath(name);
    if (!w->grab().save(path)) {
        std::fprintf(stderr, "screenshots: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// First column of the first row of `sql` on the open collection; an invalid QVariant when the
// query fails or returns no row, which toLongLong turns into 0.
QVariant value(const QString &sql)
{
    QSqlQuery q(Session::current().database());
    if (!q.exec(sql) || !q.next())
        return QVariant();
    return q.value(0);
}

// A 640×480 picture in memory, encoded as JPEG at quality 85: a muted background of the given hue,
// a warm spot fading out from (320, 200) over a radius of 300, and `text` centred in bold.
QByteArray jpeg(int hue, const QString &text)
{
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(hue, 90, 70));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient spot(320, 200, 300);
    spot.setColorAt(0, QColor(255, 236, 200));
    spot.setColorAt(1, QColor(255, 236, 200, 0));
    p.fillRect(image.rect(), spot);
    p.setPen(QColor(40, 20, 40));
    QFont f(QStringLiteral("DejaVu Sans"), 42, QFont::Bold);
    p.setFont(f);
    p.drawText(image.rect(), Qt::AlignCenter, text);
    // Painting must be ended before the image is encoded into the buffer.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 85);
    return bytes;
}

// A sheet with its music and cues, the technical sheet of the routine shown.
qint64 addSheet(qint64 routine)
{
    // One query serves every insert; each statement is prepared before its values are bound in
    // column order.
    QSqlQuery q(Session::current().database());
    q.prepare(QStringLiteral("INSERT INTO fiches_techniques (nom, remarques, contraintes, temps_installation, "
                             "temps_desinstallation, duree_numero, type_numero, demarrage) VALUES (?,?,?,?,?,?,?,?)"));
    for (const QVariant &v :
         {QVariant(QStringLiteral("La femme coupée en deux")),
          QVariant(QStringLiteral("Prévoir deux assistants en coulisse. Le coffre arrive par la gauche.")),
          QVariant(QStringLiteral("Scène de 6 m × 4 m au minimum, sol plat, pas de public sur les côtés.")),
          QVariant(QStringLiteral("20 min")), QVariant(QStringLiteral("15 min")), QVariant(QStringLiteral("8 min")),
          QVariant(1), QVariant(QStringLiteral("Au noir, sur le premier accord"))})
        q.addBindValue(v);
    q.exec();
    // The new sheet's id, which the cues, the music and the routine below all refer to.
    const qint64 sheet = q.lastInsertId().toLongLong();
    const QStringList titles{QStringLiteral("Entrée"), QStringLiteral("Le coffre"), QStringLiteral("La scie"),
                             QStringLiteral("Le salut")};
    // Four cues, ordered 1 to 4: hues 20, 90, 160 and 230, and timecodes 00:00:00, 00:02:00,
    // 00:04:00 and 00:06:00 (i * 2 stays one digit).
    for (int i = 0; i < titles.size(); ++i) {
        q.prepare(QStringLiteral("INSERT INTO cues (titre, visuel, repere, lumiere, son, id_fiche_technique, ordre, "
                                 "timecode) VALUES (?,?,?,?,?,?,?,?)"));
        for (const QVariant &v : {QVariant(titles[i]), QVariant(jpeg(20 + 70 * i, titles[i])),
                                  QVariant(QStringLiteral("L'assistante ouvre le coffre")),
                                  QVariant(QStringLiteral("Douche froide, puis plein feu")),
                                  QVariant(QStringLiteral("Piste %1, fondu de 3 s").arg(i + 1)), QVariant(sheet),
                                  QVariant(i + 1), QVariant(QStringLiteral("00:0%1:00").arg(i * 2))})
            q.addBindValue(v);
        q.exec();
    }
    q.prepare(QStringLiteral("INSERT INTO musiques (artiste, titre, album, duree, id_fiche_technique, ordre) VALUES "
                             "('Erik Satie', 'Gymnopédie n°1', 'Piano', '3:05', ?, 1)"));
    q.addBindValue(sheet);
    q.exec();
    // Makes the new sheet the routine's internal technical sheet.
    q.prepare(QStringLiteral("UPDATE routines SET fiche_technique_interne=? WHERE id=?"));
    q.addBindValue(sheet);
    q.addBindValue(routine);
    q.exec();
    return sheet;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Application::setUp(app);
    Dialogs::Testing::enable();
    UpdateChecker::Testing::setDisabled(true);
    TOptimizedatabase::Testing::setDelays(0, 0);
    const QStringList args = app.arguments();
    // Exactly two arguments after the program name: the collection file and the output directory;
    // usage errors exit with 2, other failures with 1.
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: vorelis_screenshots COLLECTION OUTPUT_DIR\n");
        return 2;
    }
    outDir = args.at(2);
    QDir().mkpath(outDir);

    Windows::createAll();
    Form1->resize(1100, 720);
    Form1->show();
    Form1->OpenCollectionFile(QFileInfo(args.at(1)).absoluteFilePath());
    if (!Form1->isCollectionOpen()) {
        std::fprintf(stderr, "screenshots: cannot open %s\n", qPrintable(args.at(1)));
        return 1;
    }
    // Each later save is written as `save(...) && ok`, so the picture is still taken after an
    // earlier failure.
    bool ok = save(Form1, QStringLiteral("main-window.png"));

    // A list window: imported routines in grey, the count under the grid.
    ok = save(Gestionroutines, QStringLiteral("routine-list.png")) && ok;
    Gestionroutines->Close();

    // The first equipment by id that has a picture, a storage place and more than one category
    // link with dest 1.
    const qint64 item =
        value(QStringLiteral("SELECT m.id FROM materiels m WHERE visuel IS NOT NULL AND id_rangement > 0 AND "
                             "(SELECT COUNT(*) FROM lnk_categories WHERE dest=1 AND id_dest=m.id) > 1 ORDER BY id"))
            .toLongLong();
    // An editor is taken from inside its modal showing.
    const auto shoot = [&ok](RecordEditor *editor, const QString &name) {
        // The timer fires inside the modal loop that openRecord enters, so `shoot` must come
        // before openRecord; reject then ends the showing and lets openRecord return.
        QTimer::singleShot(0, editor, [&ok, editor, name] {
            ok = save(editor, name) && ok;
            editor->reject();
        });
    };
    shoot(Editionmateriel, QStringLiteral("equipment-editor.png"));
    Editionmateriel->openRecord(ModeView, item);

    // The routine with the most equipment links, the lowest id winning a tie.
    const qint64 routine = value(QStringLiteral("SELECT id_dest FROM lnk_materiels GROUP BY id_dest "
                                                "ORDER BY COUNT(*) DESC, id_dest LIMIT 1"))
                               .toLongLong();
    const qint64 sheet = addSheet(routine);
    shoot(Editiontour, QStringLiteral("routine-editor.png"));
    Editiontour->openRecord(ModeView, routine);

    QString error;
    const QString pdf = QDir(outDir).filePath(QStringLiteral("technical-sheet.pdf"));
    // The sheet built above is written as a PDF next to the pictures; on failure `error` holds the
    // reason.
    if (!SheetPdf::write(Session::current().database(), sheet, pdf, &error)) {
        std::fprintf(stderr, "screenshots: %s\n", qPrintable(error));
        ok = false;
    }
    // The exit code is 0 only when every picture and the PDF were written.
    Form1->CloseCollection();
    Windows::destroyAll();
    return ok ? 0 : 1;
}
