// SPDX-License-Identifier: GPL-2.0-or-later
// Missing and broken media on the real windows: each of the thirteen media
// files missing, some truncated or empty, the SoundFont missing and no audio
// device. Each time the error report shows the sound library's own text at
// the moment the file is needed (the music at start-up, the dice sound at
// every roll of a match, a voice clip whenever its value is spoken in La
// Ronda), and the program goes on: a match in progress is played to its end
// without that sound. With "Sonido" unchecked the games play on untouched.
// The texts are compared with what the media player itself says of the same
// file.
#include "ayudantes.h"

#include "ui/imagen_dado.h"
#include "ui/sonido/reproductor.h"
#include "ui/sonido/sintetizador.h"

#include "core/mesa.h"
#include "match/partida.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cctype>
#include <stdexcept>
#include <string>

namespace poquer::prueba {
namespace {

const char* const kMedios[] = {
    "dados.wav", "as.wav", "rey.wav", "dama.wav", "valet.wav", "rojo.wav", "negro.wav",
    "m1.mid",    "m2.mid", "m3.mid",  "m4.mid",   "m5.mid",    "m6.mid",
};

enum class Dano { Falta, Truncado, Vacio };

struct Caso {
    std::string fichero;
    Dano dano;
};

std::string NombreCaso(const testing::TestParamInfo<Caso>& info)
{
    std::string nombre;
    for (char c : info.param.fichero)
        if (std::isalnum(static_cast<unsigned char>(c)))
            nombre += c;
    const char* danos[] = {"Falta", "Truncado", "Vacio"};
    return nombre + danos[static_cast<int>(info.param.dano)];
}

// What the media player says when it opens `fichero`: the text the report
// must show. Empty when it opens.
QString TextoDeLaBiblioteca(const std::string& fichero)
{
    MediaPlayer reproductor;
    reproductor.SetFileName(fichero);
    try {
        reproductor.Open();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what()).trimmed();
    }
    return {};
}

// A working directory of the game's own: a copy of the media, with one file
// removed or spoilt, made before the program starts (the constructor runs
// before the fixture's start-up).
class Carpeta {
public:
    Carpeta()
    {
        anterior_ = QDir::currentPath();
        const QString assets = QStringLiteral(POQUER_ASSETS);
        for (const char* nombre : kMedios)
            QFile::copy(assets + u'/' + QLatin1String(nombre), carpeta_.filePath(QLatin1String(nombre)));
        QDir::setCurrent(carpeta_.path());
    }
    ~Carpeta() { QDir::setCurrent(anterior_); }

    void Estropear(const std::string& fichero, Dano dano)
    {
        const QString ruta = QString::fromStdString(fichero);
        if (dano == Dano::Falta) {
            QFile::remove(ruta);
            return;
        }
        QFile f(ruta);
        const QByteArray datos = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        f.close();
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        // Cut inside its first chunk: a header that promises more than follows.
        if (dano == Dano::Truncado)
            f.write(datos.left(30));
    }

private:
    QTemporaryDir carpeta_;
    QString anterior_;
};

class Medios : public Ventanas {
protected:
    Medios() = default;

    QString Celda(int columna, int fila)
    {
        const QTableWidgetItem* i = Form1().Tablero()->item(fila, columna);
        return i ? i->text() : QString();
    }

    // A match started by Ctrl+J, every box answered (after `alAbrirse` has
    // seen it); the texts shown.
    QStringList Jugar(const std::function<void()>& humano = {}, std::function<void(QMessageBox*)> alAbrirse = {})
    {
        Contestador contestador;
        contestador.alAbrirse = std::move(alAbrirse);
        QTimer jugador;
        bool ocupado = false;
        if (humano) {
            jugador.setInterval(1);
            QObject::connect(&jugador, &QTimer::timeout, [&] {
                if (ocupado || QApplication::activeModalWidget())
                    return;
                ocupado = true;
                humano();
                ocupado = false;
            });
            jugador.start();
        }
        Activar(Form1());
        QTest::keyClick(&Form1(), Qt::Key_J, Qt::ControlModifier);
        EXPECT_EQ(ManejadoresEnCurso(), 0);
        return SinAvisoDeRecords(contestador.textos);
    }

    // A dice-poker match between two computer seats that ends after its
    // first hand (the whole purse at stake).
    void ManoDePoquerEntreMaquinas()
    {
        Form2().RadioButton(1)->click();
        Form2().Edit(1)->setText("");
        Form2().Edit(5)->setText("100000");
    }

    // The match goes on untouched with the sound off: a whole match of
    // each type, to its end, without an error report.
    void SinSonidoSeJuegaEntero()
    {
        Form2().CheckBox(1)->setChecked(false);
        ManoDePoquerEntreMaquinas();
        QStringList textos = Jugar();
        ASSERT_FALSE(textos.isEmpty());
        EXPECT_TRUE(textos.back().endsWith(" ha sido Desplumado. UHHHHH!")) << textos.join('|').toStdString();
        Form2().RadioButton(2)->click();
        textos = Jugar();
        ASSERT_EQ(textos.size(), 1) << textos.join('|').toStdString();
        EXPECT_TRUE(textos[0].startsWith("Ha ganado ")) << textos[0].toStdString();
    }

    Carpeta carpeta_;
};

class MedioRoto : public Medios, public testing::WithParamInterface<Caso> {
protected:
    MedioRoto() { carpeta_.Estropear(GetParam().fichero, GetParam().dano); }
};

TEST_P(MedioRoto, SeInformaConElTextoDeLaBibliotecaYElJuegoSigue)
{
    const std::string fichero = GetParam().fichero;
    const QString esperado = TextoDeLaBiblioteca(fichero);
    ASSERT_FALSE(esperado.isEmpty()) << fichero << " should not open";
    ASSERT_TRUE(esperado.contains(QString::fromStdString(fichero)) || GetParam().dano != Dano::Falta)
        << "a missing file's text names it: " << esperado.toStdString();
    auto esElInforme = [&](const QString& texto) { return texto.startsWith(esperado); };

    // The messages a match may show besides the reports.
    auto esDelJuego = [](const QString& t) {
        return t.endsWith(" se planta.") || t.startsWith("Juego para ") || t.startsWith("Hay Empate")
            || t.endsWith(" ha sido Desplumado. UHHHHH!") || t.startsWith("Ha ganado ");
    };

    if (fichero == "dados.wav") {
        // Every roll of a match is reported, and made: a dice-poker hand
        // between computers is played to the ruin it was staked for ...
        ManoDePoquerEntreMaquinas();
        QStringList textos = Jugar();
        ASSERT_FALSE(textos.isEmpty());
        EXPECT_TRUE(textos.back().endsWith(" ha sido Desplumado. UHHHHH!")) << textos.join('|').toStdString();
        EXPECT_GE(textos.count(textos[0]), 2) << "the two first rolls at least";
        for (const QString& t : textos)
            EXPECT_TRUE(esElInforme(t) || esDelJuego(t)) << t.toStdString() << " / " << esperado.toStdString();
        EXPECT_FALSE(Cancelado);

        // ... a person's "Descarte" reports, then throws, and the hand goes
        // on (seat 1 a person, who throws in round 1 and stands in round 2)
        Form2().Edit(1)->setText("Ana");
        int informesDelBoton = 0, descartes = 0;
        bool tiro = false;
        textos = Jugar(
            [&] {
                QAbstractButton* descarte = Form1().ControlDe(Control::Button1);
                if (!descarte->isEnabled())
                    return;
                if (descartes++ == 0) {
                    QTest::mouseClick(Form1().Dado(11), Qt::LeftButton);
                    QTest::mouseClick(descarte, Qt::LeftButton);
                    tiro = !jugadores[1].dados[1].marcado && !descarte->isEnabled();
                } else {
                    QTest::mouseClick(Form1().ControlDe(Control::Button2), Qt::LeftButton);
                }
            },
            [&](QMessageBox* caja) {
                // The buttons are on only while the person's turn waits.
                if (esElInforme(caja->text()) && Form1().ControlDe(Control::Button1)->isEnabled())
                    ++informesDelBoton;
            });
        EXPECT_EQ(informesDelBoton, 1);
        EXPECT_TRUE(tiro);
        ASSERT_FALSE(textos.isEmpty());
        EXPECT_TRUE(textos.back().endsWith(" ha sido Desplumado. UHHHHH!")) << textos.join('|').toStdString();

        // ... and a La Ronda match between computers reaches its winner,
        // every one of its 36 throws reported.
        Form2().Edit(1)->setText("");
        Form2().RadioButton(2)->click();
        textos = Jugar();
        ASSERT_EQ(textos.size(), 37) << textos.join('|').toStdString();
        for (qsizetype i = 0; i < 36; ++i)
            EXPECT_TRUE(esElInforme(textos[i])) << textos[i].toStdString() << " / " << esperado.toStdString();
        EXPECT_TRUE(textos.back().startsWith("Ha ganado ")) << textos.back().toStdString();
        EXPECT_NE(Celda(1, 7), "");
        EXPECT_NE(Celda(2, 7), "");
        EXPECT_FALSE(Cancelado);
    } else if (fichero.ends_with(".wav")) {
        // A voice clip: whenever its value is spoken in La Ronda, here first
        // by the human's choice of it on the real radio buttons, then by the
        // computer's; the match goes on to its winner, that turn scored.
        int valor = 0;
        const char* clips[] = {"as.wav", "rey.wav", "dama.wav", "valet.wav", "rojo.wav", "negro.wav"};
        for (int v = 1; v <= 6; ++v)
            if (fichero == clips[v - 1])
                valor = v;
        ASSERT_NE(valor, 0);
        Form2().RadioButton(2)->click();
        int elecciones = 0;
        const QStringList textos = Jugar([&] {
            QAbstractButton* descarte = Form1().ControlDe(Control::Button3);
            if (!descarte->isEnabled())
                return;
            int v = valor;
            for (int libre = 1; elecciones > 0 && libre <= 6; ++libre)
                if (!jugadores[1].usados[libre]) {
                    v = libre;
                    break;
                }
            ++elecciones;
            QTest::mouseClick(Form1().ControlDe(BotonValor(v)), Qt::LeftButton);
            QTest::mouseClick(descarte, Qt::LeftButton);
        });
        EXPECT_EQ(elecciones, 6);
        ASSERT_EQ(textos.size(), 3) << textos.join('|').toStdString();
        EXPECT_TRUE(esElInforme(textos[0])) << textos[0].toStdString() << " / " << esperado.toStdString();
        EXPECT_TRUE(esElInforme(textos[1])) << textos[1].toStdString() << " / " << esperado.toStdString();
        EXPECT_TRUE(textos[2].startsWith("Ha ganado ")) << textos[2].toStdString();
        EXPECT_NE(Celda(1, valor), "") << "the turn is scored";
        EXPECT_NE(Celda(1, 7), "");
        EXPECT_NE(Celda(2, 7), "");
        EXPECT_FALSE(Cancelado);
    } else {
        // A track: when it is picked, as at start-up or at a track's end.
        const int pista = fichero[1] - '0';
        programa->mesa.PonerFuenteCaras([pista] { return pista; });
        Contestador contestador;
        Atender([this] { AbrirPistaAleatoria(programa->mesa); });
        programa->mesa.PonerFuenteCaras(nullptr);
        ASSERT_EQ(contestador.textos.size(), 1);
        EXPECT_TRUE(esElInforme(contestador.textos[0])) << contestador.textos[0].toStdString();
        EXPECT_FALSE(programa->mesa.Abierto(Reproductor::MediaPlayer3)) << "no track is left open";
        // Start-up itself opens "m1.mid" first.
        if (pista == 1) {
            EXPECT_TRUE(QString::fromStdString(programa->errorArranque).startsWith(esperado)) << programa->errorArranque;
        }
    }
    EXPECT_EQ(ManejadoresEnCurso(), 0);
    EXPECT_TRUE(Form1().isVisible());
    SinSonidoSeJuegaEntero();
}

std::vector<Caso> Casos()
{
    std::vector<Caso> casos;
    for (const char* nombre : kMedios)
        casos.push_back({nombre, Dano::Falta});
    casos.push_back({"dados.wav", Dano::Truncado});
    casos.push_back({"rojo.wav", Dano::Vacio});
    casos.push_back({"m4.mid", Dano::Truncado});
    return casos;
}

INSTANTIATE_TEST_SUITE_P(Medios, MedioRoto, testing::ValuesIn(Casos()), NombreCaso);

// Start-up with the music missing: reported once, the table dealt, the
// message loop runs on (the music's ticks report nothing more) and a match
// plays with its sound.
class SinMusica : public Medios {
protected:
    SinMusica()
    {
        for (int n = 1; n <= 6; ++n)
            carpeta_.Estropear("m" + std::to_string(n) + ".mid", Dano::Falta);
    }
};

TEST_F(SinMusica, ElArranqueLlegaALaMesaYAlBucle)
{
    EXPECT_EQ(QString::fromStdString(programa->errorArranque), TextoDeLaBiblioteca("m1.mid"));
    for (int p = 1; p <= 4; ++p) {
        EXPECT_EQ(Form1().EtiquetaDe(EtiquetaDinero(p))->text(), "$100000");
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(Form1().Dado(10 * p + k)->Dibujo(), jugadores[p].dados[k].valor);
    }
    {
        Contestador contestador;
        ASSERT_TRUE(Form1().Timer1()->isActive());
        QTest::qWait(2300); // two ticks of the music's clock
        EXPECT_TRUE(contestador.textos.isEmpty()) << contestador.textos.join('|').toStdString();
    }

    ManoDePoquerEntreMaquinas();
    const QStringList textos = Jugar();
    ASSERT_FALSE(textos.isEmpty());
    EXPECT_TRUE(textos.back().endsWith(" ha sido Desplumado. UHHHHH!")) << textos.join('|').toStdString();
}

// Without an audio device: told at start-up with SDL's text; every sound
// then fails at its moment with the same kind of report, and with the sound
// off the games play on.
class SinDispositivo : public Medios {
protected:
    SinDispositivo()
    {
        CerrarAudio();
        anterior_ = qgetenv("SDL_AUDIODRIVER");
        qputenv("SDL_AUDIODRIVER", "nonexistent");
    }
    ~SinDispositivo() override
    {
        CerrarAudio();
        qputenv("SDL_AUDIODRIVER", anterior_);
    }
    QByteArray anterior_;
};

TEST_F(SinDispositivo, SeInformaAlArrancarYElJuegoSigue)
{
    const QString texto = QString::fromStdString(programa->errorArranque);
    EXPECT_FALSE(texto.isEmpty());
    EXPECT_TRUE(texto.contains("nonexistent")) << texto.toStdString();

    ManoDePoquerEntreMaquinas();
    const QStringList textos = Jugar();
    const QString esperado = TextoDeLaBiblioteca("dados.wav");
    EXPECT_FALSE(esperado.isEmpty());
    ASSERT_GE(textos.size(), 3) << textos.join('|').toStdString();
    EXPECT_TRUE(textos[0].startsWith(esperado)) << textos[0].toStdString() << " / " << esperado.toStdString();
    EXPECT_TRUE(textos[1].startsWith(esperado)) << textos[1].toStdString() << " / " << esperado.toStdString();
    EXPECT_TRUE(textos.back().endsWith(" ha sido Desplumado. UHHHHH!")) << textos.join('|').toStdString();
    SinSonidoSeJuegaEntero();
}

// Without the SoundFont the music cannot play: told at start-up with the
// synthesizer's text; the WAV sounds and the games go on.
class SinSoundFont : public Medios {
protected:
    SinSoundFont()
    {
        CerrarAudio();
        FijarSoundFonts({carpeta_sinSoundFont_.filePath("TimGM6mb.sf2").toStdString()});
    }
    ~SinSoundFont() override
    {
        CerrarAudio();
        FijarSoundFonts({});
    }
    QTemporaryDir carpeta_sinSoundFont_;
};

TEST_F(SinSoundFont, SeInformaAlArrancarYElJuegoSigue)
{
    const QString texto = QString::fromStdString(programa->errorArranque);
    EXPECT_TRUE(texto.contains("SoundFont") && texto.contains("TimGM6mb.sf2")) << texto.toStdString();

    ManoDePoquerEntreMaquinas();
    const QStringList textos = Jugar(); // with the dice sound
    ASSERT_FALSE(textos.isEmpty());
    EXPECT_TRUE(textos.back().endsWith(" ha sido Desplumado. UHHHHH!")) << textos.join('|').toStdString();
}

} // namespace
} // namespace poquer::prueba
