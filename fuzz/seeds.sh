# Sourced by scripts/fuzz and scripts/test: the harnesses, and the seed corpus of each, gathered from the
# assets, the version server's samples and the scripts into a folder (fuzz/corpus holds the seeds that
# nothing in the repository provides; fuzz/regressions the inputs that once brought the game down).

fuzz_harnesses=(table_reader content_tables category_words map_line player_data favorites remote_config promotion
  version_reply store_page settings_assets localization automation_script game_command_line server_command_line)

# fuzz_seeds NAME FOLDER: writes NAME's seeds into FOLDER (created); run from the repository's root.
fuzz_seeds() {
  local name=$1 out=$2 file byte columns rows
  mkdir -p "$out"
  [ -d "fuzz/corpus/$name" ] && cp fuzz/corpus/"$name"/* "$out"/
  case $name in
    table_reader) cp assets/Config/*.csv "$out"/ ;;
    content_tables)  # the first byte picks the table, as the harness reads it
      byte=0
      for file in stage level challenge configuration; do
        { printf "\\x0$byte"; cat "assets/Config/$file.csv"; } > "$out/$file"
        byte=$((byte + 1))
      done ;;
    category_words) cp assets/category_words_all.txt "$out"/ ;;
    map_line)  # the first byte is the board size: (rows - 2) * 7 + columns - 2
      for file in assets/Map/*.txt; do
        columns=$(basename "$file" .txt | cut -d_ -f1)
        rows=$(basename "$file" .txt | cut -d_ -f2)
        byte=$(( (rows - 2) * 7 + columns - 2 ))
        { printf "\\x$(printf %02x "$byte")"; head -n 1 "$file"; } > "$out/$(basename "$file")"
      done ;;
    remote_config | version_reply) cp tools/version-server/samples/*.json "$out"/ ;;
    store_page) cp tools/version-server/samples/*.html "$out"/ ;;
    settings_assets)  # the first byte picks the asset, as the harness reads it
      byte=0
      for file in AdSetting BuildSettings VersionSetting; do
        { printf "\\x0$byte"; cat "assets/Settings/$file.json"; } > "$out/$file"
        byte=$((byte + 1))
      done ;;
    localization) cp assets/Localization/strings.json assets/MobileNativeStrings.json "$out"/ ;;
    automation_script) cp docs/tour.txt "$out"/ ;;
  esac
}
