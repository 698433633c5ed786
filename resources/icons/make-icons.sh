# Draws the toolbar's own icons (used where the desktop has no icon theme) with ImageMagick:
# run in this folder.
set -e
S="-size 48x48 xc:none -strokewidth 1.5"
card='fill white stroke #555 roundrectangle 3,8 45,40 3,3'
lines='stroke #777 stroke-width 2 line 28,15 40,15 line 28,21 40,21 line 28,27 37,27 line 8,34 40,34'
convert $S -draw "$card" -draw "fill #8ec9f0 stroke #4a7 stroke-width 1 rectangle 7,12 24,29" -draw "fill #5a5 stroke none polygon 7,29 13,20 18,25 21,22 24,29" -draw "fill #fd4 stroke none circle 20,16 22,16" -draw "$lines" photocard.png
convert $S -draw "$card" -draw "fill #b33 stroke #611 stroke-width 1 rectangle 8,12 22,29" -draw "fill #e8c070 stroke none rectangle 10,15 20,20" -draw "$lines" albumcard.png
convert $S -draw "fill #36c stroke #124 roundrectangle 4,14 28,44 2,2" -draw "fill #36c stroke #124 rectangle 8,10 16,14" \
  -draw "fill #3a5 stroke #142 roundrectangle 12,10 36,40 2,2" -draw "fill #3a5 stroke #142 rectangle 20,6 28,10" \
  -draw "fill #c33 stroke #511 roundrectangle 20,6 44,36 2,2" -draw "fill #c33 stroke #511 rectangle 32,2 40,6" \
  -draw "fill #f4e2b0 stroke none rectangle 25,12 39,20" albums.png
convert $S -draw "fill #e9b730 stroke #8a6510 polygon 3,12 17,12 21,16 45,16 45,41 3,41" -draw "fill #f6d36a stroke #8a6510 polygon 3,20 45,20 45,41 3,41" \
  -draw "fill #8ec9f0 stroke #555 stroke-width 1 rectangle 9,24 27,37" -draw "fill #5a5 stroke none polygon 9,37 15,29 20,34 24,30 27,37" explorer.png
convert $S -draw "fill #fff3a0 stroke #8a7a20 rectangle 8,6 40,44" -draw "stroke #b8a850 stroke-width 1.5 line 12,16 36,16 line 12,22 36,22 line 12,28 36,28 line 12,34 30,34" \
  -draw "fill none stroke #444 stroke-width 2 circle 14,6 14,9 circle 22,6 22,9 circle 30,6 30,9 circle 38,6 38,9" notes.png
convert $S -draw "fill white stroke #555 rectangle 12,4 36,22" -draw "fill #8ec9f0 stroke none rectangle 15,7 33,17" -draw "fill #5a5 stroke none polygon 15,17 21,11 26,15 29,12 33,17" \
  -draw "fill #888 stroke #333 roundrectangle 4,20 44,38 3,3" -draw "fill white stroke #555 rectangle 12,32 36,44" -draw "fill #5c5 stroke none circle 38,26 39,27" print.png
convert $S -draw "fill #36c stroke none rectangle 4,8 16,13 rectangle 4,20 26,25 rectangle 4,32 36,37" -draw "stroke #333 stroke-width 3 line 41,6 41,36" -draw "fill #333 stroke none polygon 35,34 47,34 41,44" imagesort.png
convert $S -draw "fill #777 stroke #444 push graphic-context translate 24,24 rotate 0 rectangle -4,-21 4,-12 pop graphic-context push graphic-context translate 24,24 rotate 45 rectangle -4,-21 4,-12 pop graphic-context push graphic-context translate 24,24 rotate 90 rectangle -4,-21 4,-12 pop graphic-context push graphic-context translate 24,24 rotate 135 rectangle -4,-21 4,-12 pop graphic-context push graphic-context translate 24,24 rotate 180 rectangle -4,-21 4,-12 pop graphic-context push graphic-context translate 24,24 rotate 225 rectangle -4,-21 4,-12 pop graphic-context push graphic-context translate 24,24 rotate 270 rectangle -4,-21 4,-12 pop graphic-context push graphic-context translate 24,24 rotate 315 rectangle -4,-21 4,-12 pop graphic-context" -draw "fill #777 stroke #444 circle 24,24 24,9" -draw "fill #eee stroke #444 circle 24,24 24,18" tools.png
convert $S -draw "fill white stroke #555 roundrectangle 3,10 45,38 2,2" -draw "fill none stroke #555 stroke-width 1.5 polyline 4,11 24,27 44,11" -draw "stroke #999 stroke-width 1 line 4,37 18,22 line 44,37 30,22" mail.png
convert $S -draw "fill #2a4d8f stroke #122 roundrectangle 8,4 38,44 2,2" -draw "fill #f3efe0 stroke #999 rectangle 38,7 42,41" -draw "fill #1b3566 stroke none rectangle 8,4 13,44" \
  -draw "fill #e8c070 stroke none rectangle 18,12 33,20" -draw "stroke #f3efe0 stroke-width 1.5 line 18,28 33,28 line 18,33 30,33" library.png
convert $S -draw "fill #2f6fd0 stroke #1a3f7a circle 24,24 24,3" -fill white -stroke none -font DejaVu-Sans-Bold -pointsize 30 -gravity center -annotate +0+1 "?" help.png
