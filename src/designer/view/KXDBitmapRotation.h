#pragma once

class QImage;

// Turns Source by AngleDegrees about (CentreX, CentreY) into Target, which
// keeps the size its caller gave it; a centre of -1 is the middle of the
// source. Target pixels whose source lies outside Source are white. Both
// images become 24 bits per pixel.
void RotateBitmap(QImage& Source, QImage& Target, int CentreX, int CentreY, long double AngleDegrees);

// A quarter turn; Target takes the source's size with width and height
// exchanged. Landscape page thumbnails are drawn this way.
void RotateBitmap90(QImage& Source, QImage& Target);

// The quarter turn of one label of a mixed sheet: labels 2, 5, 8 and 11 turn
// back, the other labels up to 12 forward; label 0 and labels above 12 leave
// Target empty of drawing.
void RotateBitmap2(QImage& BitmapOriginal, QImage& BitmapRotated, int CurrentLabel);
