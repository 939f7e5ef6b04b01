#pragma once

class QScrollArea;

// On a long form in Area, the mouse wheel scrolls the form: its spin boxes and
// combo boxes turn with the wheel only once the user clicked or tabbed into
// them, so that scrolling past one never changes a value.
void LetTheWheelScrollTheForm(QScrollArea* Area);
