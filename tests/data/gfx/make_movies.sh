#!/usr/bin/env bash
# Makes the small movies the movie decoder tests play, with the tools designers use: vpxenc (vpx-tools),
# ffmpeg with libvpx and libtheora, and ImageMagick's convert. Run from anywhere; writes next to itself.
#   altref.webm     64x48, 30 frames of a moving test picture, two-pass VP8 by vpxenc with hidden
#                   alternate reference frames stored as blocks of their own
#   steps.webm      32x24, 12 flat frames at 25 a second, luma 40 + 14 n (frame n), VP8 by ffmpeg
#   steps.ogv       the same frames as Theora by ffmpeg
#   steps_yuva.webm the same frames with alpha 10 + 20 n, VP8 by ffmpeg from yuva420p: the alpha planes are
#                   VP8 frames in the blocks' additions, the track's AlphaMode 1
#   quads420.ogv, quads422.ogv, quads444.ogv
#                   32x32 Theora, 5 frames of four coloured quarters (red, green / blue, yellow) in 4:2:0,
#                   4:2:2 and 4:4:4
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
quiet=(-hide_banner -loglevel error -y)

ffmpeg "${quiet[@]}" -f lavfi -i "testsrc=s=64x48:r=25:d=1.2" -pix_fmt yuv420p -f yuv4mpegpipe "$work/moving.y4m"
vpxenc --codec=vp8 --passes=2 --auto-alt-ref=1 --lag-in-frames=25 --target-bitrate=300 --quiet \
    -o altref.webm "$work/moving.y4m" 2>/dev/null

ffmpeg "${quiet[@]}" -f lavfi -i "color=c=black:s=32x24:r=25:d=0.48,format=yuv420p,geq=lum='40+N*14':cb=128:cr=128" \
    -f yuv4mpegpipe "$work/steps.y4m"
ffmpeg "${quiet[@]}" -i "$work/steps.y4m" -c:v libvpx -b:v 200k -an -fflags +bitexact steps.webm
ffmpeg "${quiet[@]}" -f lavfi \
    -i "color=c=black:s=32x24:r=25:d=0.48,format=yuva420p,geq=lum='40+N*14':cb=128:cr=128:a='10+N*20'" \
    -c:v libvpx -b:v 200k -auto-alt-ref 0 -an -fflags +bitexact steps_yuva.webm
ffmpeg "${quiet[@]}" -i "$work/steps.y4m" -c:v libtheora -q:v 10 -an -fflags +bitexact steps.ogv

convert -size 16x16 xc:'#FF0000' xc:'#00FF00' +append \( -size 16x16 xc:'#0000FF' xc:'#FFFF00' +append \) \
    -append "$work/quads.png"
for format in 420 422 444; do
    ffmpeg "${quiet[@]}" -loop 1 -framerate 25 -i "$work/quads.png" -frames:v 5 -pix_fmt "yuv${format}p" \
        -c:v libtheora -q:v 10 -an -fflags +bitexact "quads${format}.ogv"
done
