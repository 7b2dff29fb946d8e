// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The pauses of a match. As far as the game goes the program stands still:
// no handler of its own runs and no key or click is taken, and both wait, in
// order, for the next pump. Qt meanwhile goes on painting, answering the
// window manager and answering a screen reader over the accessibility bus,
// so the window never looks frozen and the accessibility tree never stops
// answering.
//
// How: the pause runs a nested event loop that leaves user input in the
// platform's queue (QEventLoop::ExcludeUserInputEvents), and the one guard
// every handler of the program runs in (Atender) keeps a handler that Qt
// calls during a pause, the music's timer or a queued call, for the next
// pump instead of running it.
#include <functional>

namespace poquer {

// Pauses for `ms` milliseconds (nothing for 0 or less). Only the program's
// thread, with the application built.
void Pausar(int ms);

// The length of the pause under way, 0 when none is.
int PausaEnCurso();

// Keeps a handler that Qt called during a pause. The kept handlers run in
// the order they came, each in Atender, at the first dispatch of events after
// the pause (the next pump, or the message loop once the match is over).
void Aplazar(std::function<void()> manejador);

} // namespace poquer
