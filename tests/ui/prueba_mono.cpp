// SPDX-License-Identifier: GPL-2.0-or-later
// Random play on the real windows: thousands of seeded random user actions
// (die pictures, turn buttons, radio buttons, every menu command, every
// control of the configuration window) across both game types, with the
// pauses off and every message box answered. Invariants are checked as it
// goes; a failure names its seed so that the run can be repeated.
//
//   POQUER_MONO_ACCIONES  how many actions (default 3000)
//   POQUER_MONO_SEMILLA   the seed (default a fixed one; "azar" for the clock)
//
// The actions are driven by zero-interval timers, one per nesting level: a
// running match pumps from inside the action that started it, and Qt never
// fires a timer again while its own handler runs, so the next level's timer
// is the one that acts inside a pump.
#include "ayudantes.h"

#include "ui/imagen_dado.h"

#include "core/mesa.h"

#include <QAbstractEventDispatcher>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace poquer::prueba {
namespace {

std::uint64_t NumeroDelEntorno(const char* nombre, std::uint64_t porDefecto)
{
    const QByteArray valor = qgetenv(nombre);
    if (valor.isEmpty())
        return porDefecto;
    if (valor == "azar")
        return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    bool bien = false;
    const qulonglong n = valor.toULongLong(&bien);
    return bien ? n : porDefecto;
}

// Texts a player might type, the awkward ones included.
const QStringList kNombres = {
    "", "", "Ana", "Sin Nombre", "Jugador 2", "<b>Pepe</b>", "  ", "Ñandú", "a&b", "\t",
    QString(300, u'x'), QString::fromUtf8("雪\xF0\x9F\x8E\xB2"), "<img src=x>",
};
const QStringList kApuestas = {
    "10000", "10000", "1000", "50000", "100000", "1", "0", "-5", "abc", "", " 42", "+7", "12 ",
    "2147483647", "-2147483648", "99999999999", "1e3", "0x10",
};

// Deeper than this, an action only answers message boxes; nested rolls would
// otherwise pile up without end.
constexpr int kNivelesMaximos = 10;

class Mono {
public:
    Mono(TForm1& form1, TForm2& form2, MesaQt& mesa, std::uint64_t semilla, std::uint64_t acciones)
        : form1_(form1), form2_(form2), semilla_(semilla), limite_(acciones), azar_(semilla), caras_(semilla ^ 0x9E3779B97F4A7C15u)
    {
        // The dice come from the seed too, so a run repeats.
        mesa.PonerFuenteCaras([this] {
            ++sorteos_;
            ultimaCara_ = std::uniform_int_distribution<int>(1, 6)(caras_);
            return ultimaCara_;
        });
        // One pump can run a zero-interval timer twice (from Qt's timer
        // source and from its idle source). A second step in the same pump
        // would find no draw in the middle of a roll and take it for the
        // roll's end, so each level steps once a pump.
        bombeo_ = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, [this] { ++bombeos_; });
        for (int nivel = 0; nivel <= kNivelesMaximos; ++nivel) {
            auto* timer = new QTimer;
            timer->setInterval(0);
            QObject::connect(timer, &QTimer::timeout, [this, nivel] {
                if (nivel == nivel_ && ultimoBombeo_[nivel] != bombeos_) {
                    ultimoBombeo_[nivel] = bombeos_;
                    Paso();
                }
            });
            timers_.emplace_back(timer);
        }
    }

    ~Mono() { QObject::disconnect(bombeo_); }
    Mono(const Mono&) = delete;
    Mono& operator=(const Mono&) = delete;

    void Ejecutar()
    {
        for (auto& t : timers_)
            t->start();
        // Each pump at this level runs one step; a match started here runs
        // inside it until it ends.
        while (!Terminado() && !testing::Test::HasFatalFailure())
            QCoreApplication::processEvents();
        for (auto& t : timers_)
            t->stop();
    }

    std::uint64_t Acciones() const { return acciones_; }
    std::uint64_t Comprobaciones() const { return comprobaciones_; }

    // What the run went through, for whoever reads its output.
    void Resumen() const
    {
        std::fprintf(stderr, "mono: %d partidas de póquer, %d de La Ronda, %d manos liquidadas comprobadas, %d tiradas comprobadas, %d ganadores de La Ronda\n",
                     partidas_[0], partidas_[1], liquidaciones_, tiradas_, ganadores_);
        for (auto i = cajas_.cbegin(); i != cajas_.cend(); ++i)
            std::fprintf(stderr, "mono:   %5d × «%s…»\n", i.value(), i.key().toUtf8().constData());
    }

private:
    struct Partida {
        bool ronda;
    };
    // What one level's pumps have seen of the dice being drawn.
    struct Rastro {
        bool valido = false;
        std::uint64_t sorteos = 0;
        int asiento = 0; // the seat whose roll is under way, 0 when none is known
        int seguidos = 0; // draws for it in a row, one per pump
    };

    bool Terminado() const { return (acciones_ >= limite_ || fallos_ > 0) && pila_.empty() && nivel_ == 0; }

    std::string Semilla() const
    {
        return "POQUER_MONO_SEMILLA=" + std::to_string(semilla_) + " (acción " + std::to_string(acciones_) + ")";
    }

    void Fallo(const std::string& texto)
    {
        ++fallos_;
        std::string historia;
        for (const std::string& h : historia_)
            historia += "\n  " + h;
        for (int p = 1; p <= 4; ++p) {
            historia += "\n  dados de " + std::to_string(p) + ":";
            // ' ', not " ": GCC 12 at -O3 warns falsely (-Wrestrict) on a one-letter literal + std::string.
            for (int k = 1; k <= 5; ++k)
                historia += ' ' + std::to_string(jugadores[p].dados[k].valor) + (jugadores[p].dados[k].marcado ? "*" : "")
                            + "/" + std::to_string(form1_.Dado(10 * p + k)->Dibujo());
        }
        ADD_FAILURE() << texto << "; " << Semilla() << "\núltimos pasos:" << historia;
    }

    void Paso()
    {
        if (++pasos_ > 400 * limite_ + 2'000'000) {
            // A match that waits for nothing the monkey can give.
            if (fallos_ == 0)
                Fallo("sin avance");
            return;
        }
        const int nivel = nivel_++;
        struct Salida {
            int& n;
            ~Salida() { --n; }
        } salida{nivel_};

        if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (caja->isVisible())
                Contestar(caja);
            return;
        }

        const bool tirando = Rastrear(nivel);
        ComprobarTablero();

        const bool acabando = acciones_ >= limite_ || fallos_ > 0;
        if (acabando) {
            if (!pila_.empty() && !Cancelado)
                Accion("CancelarJuegoenCurso1");
            return;
        }
        // A player acts now and then while the dice roll, and more often
        // while the game waits.
        if (nivel >= kNivelesMaximos || Uniforme(0, tirando ? 49 : 3) != 0)
            return;
        ++acciones_;
        Anotar("nivel " + std::to_string(nivel) + " jugador " + std::to_string(JugadorActual) + " auto "
               + std::to_string(Automatico) + " ronda " + std::to_string(form2_.RadioButton(2)->isChecked()));
        Actuar();
        Cerrar(nivel);
    }

    void Contestar(QMessageBox* caja)
    {
        const QString texto = caja->text();
        ++cajas_[texto.left(24)];
        if (texto.startsWith("Ha ganado "))
            ++ganadores_;
        // An error report: a roll may have stopped before its first frame,
        // leaving the marks that were set for it. What was learnt of the
        // rolls under way no longer holds.
        if (caja->icon() == QMessageBox::Critical)
            for (Rastro& r : rastros_)
                r = Rastro{r.valido, r.sorteos, 0, 0};
        if (texto.isEmpty() || caja->textFormat() != Qt::PlainText)
            Fallo("una caja sin texto o con texto enriquecido: " + texto.toStdString());
        // A settled hand keeps every peso: the four purses plus the pot are
        // what was dealt.
        if ((texto.startsWith("Juego para ") || texto.startsWith("Hay Empate")) && pila_.size() == 1
            && !pila_.back().ronda) {
            bool numero = false;
            const qlonglong bote = form1_.EtiquetaDe(Etiqueta::lmesa)->text().toLongLong(&numero);
            std::uint32_t suma = static_cast<std::uint32_t>(bote); // 32-bit money wraps
            for (int p = 1; p <= 4; ++p)
                suma += static_cast<std::uint32_t>(jugadores[p].dinero);
            ++comprobaciones_;
            ++liquidaciones_;
            if (!numero || suma != 400000u)
                Fallo("el dinero no cuadra al liquidar: bote \"" + form1_.EtiquetaDe(Etiqueta::lmesa)->text().toStdString()
                      + "\", suma " + std::to_string(static_cast<std::int32_t>(suma)) + " en vez de 400000");
        }
        caja->button(QMessageBox::Ok)->click();
    }

    // Works out from the dice drawn between two pumps of one level which seat
    // is rolling; once its roll is over (a pump with no draw, or the next
    // draw for another seat), none of that seat's dice may still be marked.
    // Tells whether dice were drawn since this level's last pump.
    bool Rastrear(int nivel)
    {
        rastros_.resize(static_cast<std::size_t>(nivel) + 1); // deeper levels are over
        Rastro& r = rastros_[static_cast<std::size_t>(nivel)];
        const std::uint64_t nuevos = sorteos_ - r.sorteos;
        r.sorteos = sorteos_;
        if (!r.valido) {
            r.valido = true;
            return false;
        }
        // A roll draws for its seat in twenty frames, a pump after every
        // die; one draw on its own is the music's pick, or a marked die that
        // a failed roll left behind would be taken for a roll.
        if (nuevos == 0) {
            if (r.asiento && r.seguidos >= 2) {
                Anotar("nivel " + std::to_string(nivel) + " fin de tirada de " + std::to_string(r.asiento));
                SinMarcas(r.asiento);
            }
            r.asiento = 0;
            r.seguidos = 0;
        } else if (nuevos == 1) {
            const int q = AsientoDelSorteo();
            if (q && q == r.asiento) {
                ++r.seguidos;
                return true;
            }
            if (q && r.asiento && r.seguidos >= 2) {
                Anotar("nivel " + std::to_string(nivel) + " tirada de " + std::to_string(q) + " tras la de " + std::to_string(r.asiento));
                SinMarcas(r.asiento);
            }
            r.asiento = q;
            r.seguidos = q ? 1 : 0;
        } else {
            r.asiento = 0; // something else drew dice meanwhile: start again
            r.seguidos = 0;
        }
        return nuevos > 0;
    }

    // After an action, a roll that ran inside it has ended without a further
    // pump of its level.
    void Cerrar(int nivel)
    {
        const auto siguiente = static_cast<std::size_t>(nivel) + 1;
        if (rastros_.size() > siguiente && rastros_[siguiente].asiento && rastros_[siguiente].seguidos >= 2
            && sorteos_ == rastros_[siguiente].sorteos)
            SinMarcas(rastros_[siguiente].asiento);
        rastros_.resize(siguiente);
    }

    // The die drawn last is marked, holds the face drawn and shows it on grey.
    // Only an answer that names one seat counts.
    int AsientoDelSorteo() const
    {
        int asiento = 0;
        for (int p = 1; p <= 4; ++p)
            for (int k = 1; k <= 5; ++k) {
                const dado& d = jugadores[p].dados[k];
                if (d.marcado && d.valor == ultimaCara_ && form1_.Dado(10 * p + k)->Dibujo() == ultimaCara_) {
                    if (asiento && asiento != p)
                        return 0;
                    asiento = p;
                }
            }
        return asiento;
    }

    void SinMarcas(int p)
    {
        ++comprobaciones_;
        ++tiradas_;
        for (int k = 1; k <= 5; ++k)
            if (jugadores[p].dados[k].marcado)
                Fallo("el dado " + std::to_string(k) + " del jugador " + std::to_string(p) + " sigue marcado tras su tirada");
    }

    // Every score is the value's worth times 0..15 hits, and every total is
    // the sum of its column.
    void ComprobarTablero()
    {
        QTableWidget* t = form1_.Tablero();
        auto celda = [t](int c, int f) {
            const QTableWidgetItem* i = t->item(f, c);
            return i ? i->text() : QString();
        };
        for (int p = 1; p <= 4; ++p) {
            long suma = 0;
            bool alguna = false;
            for (int v = 1; v <= 6; ++v) {
                const QString texto = celda(p, v);
                if (texto.isEmpty())
                    continue;
                alguna = true;
                bool numero = false;
                const long puntos = texto.toLong(&numero);
                if (!numero || puntos < 0 || puntos % (7 - v) != 0 || puntos > 15 * (7 - v) || texto != QString::number(puntos))
                    Fallo("la casilla (" + std::to_string(p) + ", " + std::to_string(v) + ") dice \"" + texto.toStdString() + "\"");
                suma += puntos;
            }
            const QString total = celda(p, 7);
            if (alguna ? total != QString::number(suma) : !total.isEmpty())
                Fallo("el total del jugador " + std::to_string(p) + " es \"" + total.toStdString() + "\", no la suma "
                      + std::to_string(suma));
        }
        ++comprobaciones_;
    }

    int Uniforme(int desde, int hasta) { return std::uniform_int_distribution<int>(desde, hasta)(azar_); }

    template <class T>
    const T& Elegir(const QList<T>& lista)
    {
        return lista[Uniforme(0, static_cast<int>(lista.size()) - 1)];
    }

    void Accion(const char* nombre)
    {
        QAction* a = form1_.findChild<QAction*>(QString::fromLatin1(nombre));
        if (!a) {
            Fallo(std::string("no hay orden ") + nombre);
            return;
        }
        a->trigger();
    }

    // Clicks as a player does: only what can be seen.
    static void Pulsar(QWidget* w)
    {
        if (w && w->isVisible())
            QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }

    void Anotar(std::string texto)
    {
        if (historia_.size() >= 12)
            historia_.erase(historia_.begin());
        historia_.push_back(std::move(texto));
    }

    void Actuar()
    {
        // With no match running a player soon starts one.
        if (pila_.empty() && Uniforme(0, 14) == 0) {
            Anotar("jugar");
            Jugar();
            return;
        }
        const int tirada = Uniforme(0, 999);
        Anotar("acción " + std::to_string(tirada));
        if (tirada < 180) {
            Pulsar(form1_.Dado(10 * Uniforme(1, 4) + Uniforme(1, 5)));
        } else if (tirada < 290) {
            Pulsar(form1_.ControlDe(Control::Button1));
        } else if (tirada < 330) {
            Pulsar(form1_.ControlDe(Control::Button2));
        } else if (tirada < 440) {
            Pulsar(form1_.ControlDe(Control::Button3));
        } else if (tirada < 580) {
            Pulsar(form1_.ControlDe(BotonValor(ValorAlAzar())));
        } else if (tirada < 583) {
            Jugar();
        } else if (tirada < 585) {
            Accion("CancelarJuegoenCurso1");
        } else if (tirada < 600) {
            Accion("Configurar1");
        } else if (tirada < 604) {
            Accion("Ayuda1");
        } else if (tirada < 614) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == "ayuda" && w->isVisible())
                    w->close();
        } else if (tirada < 615) {
            Accion("Salir1");
        } else if (tirada < 616) {
            form1_.close(); // the close box: also "Salir"
        } else if (tirada < 650) {
            form2_.RadioButton(Uniforme(1, 2))->click();
        } else if (tirada < 700) {
            QScrollBar* barra = form2_.ScrollBar1();
            if (Uniforme(0, 1))
                barra->setValue(Uniforme(0, 6));
            else
                barra->triggerAction(Uniforme(0, 1) ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
        } else if (tirada < 840) {
            form2_.Edit(Uniforme(1, 4))->setText(Elegir(kNombres));
        } else if (tirada < 900) {
            form2_.Edit(5)->setText(Elegir(kApuestas));
        } else if (tirada < 950) {
            form2_.CheckBox(1)->click();
        } else if (tirada < 985) {
            form2_.CheckBox(2)->click();
        } else {
            Pulsar(form2_.findChild<QAbstractButton*>(QStringLiteral("Button1"))); // closes the window
        }
    }

    // Half the time a value the player to move has not used yet, so that
    // matches of La Ronda also reach their end.
    int ValorAlAzar()
    {
        if (Uniforme(0, 1) && JugadorActual >= 1 && JugadorActual <= 4) {
            QList<int> libres;
            for (int v = 1; v <= 6; ++v)
                if (!jugadores[JugadorActual].usados[v])
                    libres << v;
            if (!libres.isEmpty())
                return Elegir(libres);
        }
        return Uniforme(1, 6);
    }

    void Jugar()
    {
        if (!pila_.empty()) {
            // One match at a time: the command is greyed and does nothing.
            const std::int32_t dinero = jugadores[1].dinero;
            const QString ronda = form1_.EtiquetaDe(Etiqueta::LRonda)->text();
            if (form1_.findChild<QAction*>(QStringLiteral("Jugar1"))->isEnabled())
                Fallo("\"Jugar\" disponible durante una partida");
            Accion("Jugar1");
            if (jugadores[1].dinero != dinero || form1_.EtiquetaDe(Etiqueta::LRonda)->text() != ronda)
                Fallo("\"Jugar\" durante una partida ha repartido");
            return;
        }
        pila_.push_back({form2_.RadioButton(2)->isChecked()});
        ++partidas_[pila_.back().ronda ? 1 : 0];
        Accion("Jugar1");
        pila_.pop_back();
    }

    TForm1& form1_;
    TForm2& form2_;
    const std::uint64_t semilla_;
    const std::uint64_t limite_;
    std::mt19937_64 azar_;
    std::mt19937_64 caras_;
    std::vector<std::unique_ptr<QTimer>> timers_;
    int nivel_ = 0;
    QMetaObject::Connection bombeo_;
    std::uint64_t bombeos_ = 0;
    std::uint64_t ultimoBombeo_[kNivelesMaximos + 1] = {};
    std::uint64_t acciones_ = 0;
    std::uint64_t pasos_ = 0;
    std::uint64_t comprobaciones_ = 0;
    int fallos_ = 0;
    std::uint64_t sorteos_ = 0;
    int ultimaCara_ = 0;
    std::vector<Partida> pila_;
    std::vector<Rastro> rastros_;
    int partidas_[2] = {0, 0};
    int liquidaciones_ = 0;
    int ganadores_ = 0;
    int tiradas_ = 0;
    QMap<QString, int> cajas_;
    std::vector<std::string> historia_;
};

TEST_F(Ventanas, JuegoAlAzar)
{
    const std::uint64_t semilla = NumeroDelEntorno("POQUER_MONO_SEMILLA", 20261217);
    const std::uint64_t acciones = NumeroDelEntorno("POQUER_MONO_ACCIONES", 3000);
    // Printed before anything runs, so that a crash or a sanitizer's report
    // can be repeated too.
    std::fprintf(stderr, "mono: POQUER_MONO_SEMILLA=%" PRIu64 " POQUER_MONO_ACCIONES=%" PRIu64 "\n", semilla, acciones);
    SCOPED_TRACE("POQUER_MONO_SEMILLA=" + std::to_string(semilla));

    // The music's clock follows the wall clock, not the seed.
    Form1().Timer1()->stop();

    Mono mono(Form1(), Form2(), programa->mesa, semilla, acciones);
    QElapsedTimer reloj;
    reloj.start();
    mono.Ejecutar();
    const double segundos = static_cast<double>(reloj.elapsed()) / 1000.0;

    programa->mesa.PonerFuenteCaras(nullptr);
    EXPECT_EQ(mono.Acciones(), acciones);
    EXPECT_GT(mono.Comprobaciones(), 0u);
    EXPECT_EQ(ManejadoresEnCurso(), 0);
    mono.Resumen();
    // The last line, for bench/mono.sh.
    std::printf("mono: %" PRIu64 " acciones en %.2f s\n", mono.Acciones(), segundos);
    std::fflush(stdout);
}

} // namespace
} // namespace poquer::prueba
