#!/usr/bin/env bash
# Checks that Chinese text really draws in the test prefix: runs font_probe,
# captures the X screen to a PNG, and requires both labels to have ink and to
# differ from each other (missing glyphs draw as identical boxes).
set -euo pipefail
wine_env=$1 wine_dir=$2 probe=$3 out_dir=$4
mkdir -p "$out_dir"
rects="$out_dir/font_probe.rects" quit="$out_dir/font_probe.quit" shot="$out_dir/font_check.png"
rm -f "$rects" "$quit" "$shot"

"$wine_env" run "$wine_dir" "$probe" "Z:$rects" "Z:$quit" &
pid=$!
trap 'touch "$quit"; wait $pid 2>/dev/null || true' EXIT
for _ in $(seq 600); do
  [ -s "$rects" ] && break
  kill -0 $pid 2>/dev/null || { echo "font_probe exited early"; exit 1; }
  sleep 0.1
done
[ -s "$rects" ] || { echo "font_probe did not report its labels"; exit 1; }
sleep 0.5

"$wine_env" shell "$wine_dir" import -window root "$shot"
echo "screenshot: $shot"

mapfile -t geo < <(grep -v '^face' "$rects")
bad=0
while IFS=$'\t' read -r _ want got; do
  got=${got%$'\r'}
  if [ "$want" = "$got" ]; then
    echo "face $want: present"
  else
    echo "FAIL: face $want is not mapped (Wine substituted $got)"
    bad=1
  fi
done < <(grep '^face' "$rects")
for i in 0 1; do
  g=$(echo "${geo[$i]}" | tr -d '\r')
  convert "$shot" -crop "$g" +repage -colorspace Gray -threshold 50% "$out_dir/label$i.png"
  ink=$(convert "$out_dir/label$i.png" -format '%[fx:round((1-mean)*w*h)]' info:)
  echo "label $i at $g: $ink dark pixels"
  if [ "$ink" -lt 40 ]; then
    echo "FAIL: label $i drew nothing"
    exit 1
  fi
done
diff_px=$(compare -metric AE "$out_dir/label0.png" "$out_dir/label1.png" null: 2>&1 || true)
echo "labels differ in $diff_px pixels"
if [ "${diff_px%%.*}" -lt 100 ]; then
  echo "FAIL: both labels look the same: the Chinese glyphs did not draw"
  exit 1
fi
[ $bad = 0 ] || exit 1
echo "Chinese glyphs drew"
