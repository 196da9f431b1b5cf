# The stored project of the playback scenarios, in a root for the scenario driver: {30 s WAV, "", muted
# 5 s MP3, missing file}, made by sox in the root's home.
#   make_fixture <root>
make_fixture() {
  local home=$1/home
  mkdir -p "$1/app" "$home"
  sox -n -r 48000 -c 2 "$home/song.wav" synth 30 sine 440 vol 0.5 || return 1
  sox -n -r 48000 -c 2 "$home/drums.mp3" synth 5 sine 220 vol 0.5 || return 1
  cat >"$1/app/projects.json" <<JSON
{
  "activeProjectId": "{6f1c2d3e-0000-4000-8000-000000000001}",
  "projects": [ {
    "id": "{6f1c2d3e-0000-4000-8000-000000000001}", "name": "Scenario",
    "master_volume": 0.5, "pitch": 0, "tempo": 0, "input_attenuation_1_5dB": 0, "input_gain_0_5dB": 0,
    "tracks": [
      { "name": "Song", "file_path": "$home/song.wav", "normal_volume": 1, "mute_volume": 0, "mute": false },
      { "name": "Empty", "file_path": "", "normal_volume": 1, "mute_volume": 0, "mute": false },
      { "name": "Drums", "file_path": "$home/drums.mp3", "normal_volume": 1, "mute_volume": 0, "mute": true },
      { "name": "Gone", "file_path": "$home/gone.wav", "normal_volume": 1, "mute_volume": 0, "mute": false }
    ] } ]
}
JSON
}
