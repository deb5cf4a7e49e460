# The journal finds a task's changes by the uuid field, as loading reads it: a field whose
# name merely ends in "uuid" and holds another task's uuid is not that task's change.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ printf 'uda.zuuid.type=string\nverbose=label\n' >> orvrc
$ orv add first
$ orv add second zuuid:$(orv _get 1.uuid)
$ orv 2 modify +x
$ grep -c "zuuid:\"$(orv _get 1.uuid)\"" data/undo.data
3
$ orv 1 info | grep -c Modification
0
[exit 1]
$ orv 2 info | grep -A2 Modification | tail -1
{{\S+ \S+}} Tags set to 'x'.
