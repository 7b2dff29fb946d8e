// SPDX-License-Identifier: GPL-2.0-or-later
#include "ventana_records.h"

#include "almacen_records.h"
#include "informe.h"

#include "core/records.h"
#include "core/reglas.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <limits>

namespace poquer {

namespace {

// A cell that sorts by its own key: numbers as numbers, a hand by its score,
// and a missing figure below every real one.
class Celda : public QTableWidgetItem {
public:
    Celda(const QString& texto, QVariant clave) : QTableWidgetItem(texto), clave_(std::move(clave))
    {
        // The flags leave out ItemIsEditable, so a cell can be selected but never edited.
        setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }

    bool operator<(const QTableWidgetItem& otra) const override
    {
        const auto* c = dynamic_cast<const Celda*>(&otra);
        // Against a cell of another type, the comparison falls back to comparing the texts.
        if (!c)
            return QTableWidgetItem::operator<(otra);
        // Keys compare by their own type. Example: keys 9 and 12 put 9 first, where the texts
        // would put "12" first. Keys of unlike types come out unordered, so neither is less.
        return QVariant::compare(clave_, c->clave_) == QPartialOrdering::Less;
    }

private:
    QVariant clave_;
};

Celda* Texto(const std::string& texto)
{
    const QString t = QString::fromStdString(texto);
    // The key is lower-cased, so sorting by name ignores case: "ana" comes before "Bea".
    return new Celda(t, t.toLower());
}

Celda* Numero(qint64 n, const QString& prefijo = {})
{
    // The prefix is only shown: "$500" still sorts as the number 500.
    return new Celda(prefijo + QString::number(n), n);
}

template <typename T>
Celda* Opcional(const std::optional<T>& n, const QString& prefijo = {})
{
    if (!n)
        return new Celda(QString(), std::numeric_limits<qint64>::min());
    return Numero(*n, prefijo);
}

Celda* Tipo(bool computadora)
{
    return Texto(computadora ? "Ordenador" : "Persona");
}

Celda* Fecha(const std::optional<std::string>& fecha)
{
    // A missing date becomes an empty text, which sorts before every real date.
    return Texto(fecha.value_or(""));
}

QTableWidget* Tabla(const QString& nombre, const QStringList& columnas)
{
    // Made without a parent; addTab in the constructor later places it in the tab widget.
    auto* t = new QTableWidget(0, static_cast<int>(columnas.size()));
    t->setObjectName(nombre);
    t->setHorizontalHeaderLabels(columnas);
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table for the next control instead of walking its cells.
    t->setTabKeyNavigation(false);
    t->setWordWrap(false);
    // Clicking a header sorts by that column once Llenar has turned sorting on.
    t->horizontalHeader()->setSectionsClickable(true);
    t->horizontalHeader()->setSortIndicatorShown(true);
    return t;
}

void Fila(QTableWidget* t, const std::vector<QTableWidgetItem*>& celdas)
{
    const int fila = t->rowCount();
    // The row is appended at the end. Sorting is off while Llenar fills, so the row stays where it
    // was inserted and each setItem lands in it.
    t->insertRow(fila);
    for (std::size_t c = 0; c < celdas.size(); ++c)
        t->setItem(fila, static_cast<int>(c), celdas[c]);
}

} // namespace

VentanaRecords::VentanaRecords(QWidget* padre) : QDialog(padre)
{
    setObjectName(QStringLiteral("Records"));
    setWindowTitle(QStringLiteral("Récords"));
    setModal(false);

    poquer_ = Tabla(QStringLiteral("TablaPoquer"),
                    {QStringLiteral("Jugador"), QStringLiteral("Tipo"), QStringLiteral("Partidas"),
                     QStringLiteral("Ganadas"), QStringLiteral("Manos ganadas"), QStringLiteral("Mayor bote"),
                     QStringLiteral("Mejor jugada"), QStringLiteral("Fecha de la jugada")});
    poquer_->setAccessibleName(QStringLiteral("Récords de Poker de Dados"));
    // The first orders: dice poker by "Ganadas" descending, La Ronda by "Mejor total" descending,
    // and the best ten by "Puesto" ascending. They take effect when Llenar turns sorting on.
    poquer_->horizontalHeader()->setSortIndicator(3, Qt::DescendingOrder);

    ronda_ = Tabla(QStringLiteral("TablaRonda"),
                   {QStringLiteral("Jugador"), QStringLiteral("Tipo"), QStringLiteral("Partidas"),
                    QStringLiteral("Ganadas"), QStringLiteral("Mejor total"), QStringLiteral("Fecha del total"),
                    QStringLiteral("Mejor tirada")});
    ronda_->setAccessibleName(QStringLiteral("Récords de La Ronda"));
    ronda_->horizontalHeader()->setSortIndicator(4, Qt::DescendingOrder);

    mejores_ = Tabla(QStringLiteral("TablaMejores"),
                     {QStringLiteral("Puesto"), QStringLiteral("Jugador"), QStringLiteral("Tipo"),
                      QStringLiteral("Total"), QStringLiteral("Fecha"), QStringLiteral("Jugadores")});
    mejores_->setAccessibleName(QStringLiteral("Los diez mejores totales de La Ronda"));
    mejores_->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);

    pestanas_ = new QTabWidget(this);
    pestanas_->setObjectName(QStringLiteral("Pestanas"));
    pestanas_->addTab(poquer_, QStringLiteral("&Poker de Dados"));
    pestanas_->addTab(ronda_, QStringLiteral("&La Ronda"));
    pestanas_->addTab(mejores_, QStringLiteral("Los &diez mejores"));

    auto* botones = new QDialogButtonBox(this);
    borrar_ = botones->addButton(QStringLiteral("&Borrar récords…"), QDialogButtonBox::ResetRole);
    borrar_->setObjectName(QStringLiteral("Borrar"));
    // Not auto-default, so Enter with the focus on this button does not start a deletion.
    borrar_->setAutoDefault(false);
    QPushButton* cerrar = botones->addButton(QStringLiteral("&Cerrar"), QDialogButtonBox::RejectRole);
    cerrar->setObjectName(QStringLiteral("Cerrar"));
    Conectar(borrar_, &QPushButton::clicked, this, [this] { Borrar(); });
    // "Cerrar" has the reject role, so it and Escape both end in reject, which hides the window.
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* disposicion = new QVBoxLayout(this);
    disposicion->addWidget(pestanas_);
    disposicion->addWidget(botones);
    resize(720, 340);
}

void VentanaRecords::Abrir()
{
    Cargar();
    // Only the minimized flag is cleared and the rest of the state is kept; show, raise and
    // activate then bring the window to the front.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    // The keyboard lands in the table of the tab currently showing.
    pestanas_->currentWidget()->setFocus(Qt::OtherFocusReason);
}

void VentanaRecords::Cargar()
{
    const CambioRecords r = AlmacenRecords::Leer();
    // The tables are filled even when reading failed; each warning box comes first, then the error
    // report.
    Llenar(r.records);
    for (const QString& aviso : r.avisos)
        MostrarMensaje(aviso);
    if (!r.error.isEmpty())
        InformarError(r.error);
}

void VentanaRecords::Llenar(const Records& records)
{
    for (QTableWidget* t : {poquer_, ronda_, mejores_}) {
        // Filled unsorted, then sorted once by the column the player chose.
        t->setSortingEnabled(false);
        // Every old row is removed before the new records are added.
        t->setRowCount(0);
    }
    for (const FichaRecords& f : records.jugadores) {
        // A player gets a dice poker row only after at least one dice poker match, and a La Ronda
        // row likewise, so one record can give a row in both tables.
        if (f.partidasPoquer > 0) {
            // The best hand shows as its trimmed description and sorts by its score; with no hand
            // the cell is empty and sorts below every real one.
            Celda* jugada = f.mejorJugada
                                ? new Celda(QString::fromStdString(DescribirPuntos(f.mejorJugada->valor).value_or("")).trimmed(),
                                            f.mejorJugada->valor)
                                : new Celda(QString(), std::numeric_limits<qint64>::min());
            Fila(poquer_, {Texto(f.nombre), Tipo(f.computadora), Numero(f.partidasPoquer), Numero(f.ganadasPoquer),
                           Numero(f.manosGanadas), Opcional(f.mayorBote, QStringLiteral("$")), jugada,
                           Fecha(f.mejorJugada ? std::optional(f.mejorJugada->fecha) : std::nullopt)});
        }
        if (f.partidasRonda > 0)
            Fila(ronda_, {Texto(f.nombre), Tipo(f.computadora), Numero(f.partidasRonda), Numero(f.ganadasRonda),
                          Opcional(f.mejorTotal ? std::optional(f.mejorTotal->valor) : std::nullopt),
                          Fecha(f.mejorTotal ? std::optional(f.mejorTotal->fecha) : std::nullopt),
                          Opcional(f.mejorTirada)});
    }
    int puesto = 0;
    // Places are numbered 1, 2, … in the order the records list them; the prefix increment makes
    // the first one 1.
    for (const PuestoRonda& p : records.mejores)
        Fila(mejores_, {Numero(++puesto), Texto(p.nombre), Tipo(p.computadora), Numero(p.total), Texto(p.fecha),
                        Numero(p.asientos)});
    for (QTableWidget* t : {poquer_, ronda_, mejores_}) {
        t->setSortingEnabled(true);
        // Turning sorting on sorts each table once by its indicator column, and the columns are
        // then sized to what they hold.
        t->resizeColumnsToContents();
    }
}

void VentanaRecords::Borrar()
{
    QMessageBox pregunta(this);
    pregunta.setObjectName(QStringLiteral("ConfirmarBorrar"));
    pregunta.setWindowTitle(NombrePrograma());
    pregunta.setTextFormat(Qt::PlainText);
    pregunta.setText(QStringLiteral("¿Borrar todos los récords? No se podrán recuperar."));
    QPushButton* si = pregunta.addButton(QStringLiteral("&Borrar"), QMessageBox::DestructiveRole);
    QPushButton* no = pregunta.addButton(QStringLiteral("&Cancelar"), QMessageBox::RejectRole);
    // Enter or Escape alone keeps the records.
    pregunta.setDefaultButton(no);
    pregunta.setEscapeButton(no);
    // Application-modal: no other window of the program can be used while the question is open.
    pregunta.setWindowModality(Qt::ApplicationModal);
    pregunta.exec();
    // Any way of closing other than "Borrar", whether "Cancelar", Escape or the window's close
    // button, leaves the records as they are.
    if (pregunta.clickedButton() != si)
        return;
    const CambioRecords r = AlmacenRecords::Borrar();
    // On an error the tables keep what they showed; only a successful deletion refills them from
    // the records it returns.
    if (!r.error.isEmpty()) {
        InformarError(r.error);
        return;
    }
    Llenar(r.records);
}

} // namespace poquer
