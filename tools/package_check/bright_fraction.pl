# The share of an XWD picture's pixels brighter than 15 of 255 (luminance 0.299 R + 0.587 G +
# 0.114 B, as the e2e tests weigh it), for the TrueColor pictures xwd takes of an Xvfb screen.
use strict;
use warnings;
binmode STDIN;
local $/;
my $file = <STDIN>;
my @header = unpack 'N25', $file;
my ($headerSize, $width, $height, $byteOrder, $bitsPerPixel, $bytesPerLine) = @header[0, 4, 5, 7, 11, 12];
my ($redMask, $greenMask, $blueMask, $colours) = @header[14, 15, 16, 19];
my $bytesPerPixel = $bitsPerPixel / 8;
die "not a picture of 24 or 32-bit pixels\n" unless $bytesPerPixel == 3 || $bytesPerPixel == 4;
my $pixels = $headerSize + 12 * $colours;
die "a short picture\n" if length($file) < $pixels + $height * $bytesPerLine;
# Each pixel's bytes, least significant first.
my @order = $byteOrder == 0 ? (0 .. $bytesPerPixel - 1) : reverse(0 .. $bytesPerPixel - 1);
my $shift = sub { my $mask = shift; my $s = 0; $s++ until ($mask >> $s) & 1; $s };
my ($redShift, $greenShift, $blueShift) = map { $shift->($_) } $redMask, $greenMask, $blueMask;
my $bright = 0;
for my $y (0 .. $height - 1) {
    my @bytes = unpack 'C*', substr($file, $pixels + $y * $bytesPerLine, $bytesPerPixel * $width);
    for (my $at = 0; $at < @bytes; $at += $bytesPerPixel) {
        my $pixel = 0;
        $pixel |= $bytes[$at + $order[$_]] << (8 * $_) for 0 .. $bytesPerPixel - 1;
        my $luminance = 0.299 * (($pixel & $redMask) >> $redShift)
                      + 0.587 * (($pixel & $greenMask) >> $greenShift)
                      + 0.114 * (($pixel & $blueMask) >> $blueShift);
        $bright++ if $luminance > 15;
    }
}
printf "%.3f\n", $width * $height ? $bright / ($width * $height) : 0;
