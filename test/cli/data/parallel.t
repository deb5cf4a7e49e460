# Runs in parallel, with locking on: each add prints the id its task has in the file as
# committed, and each modify keeps what the others changed in the same task.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ for i in $(seq 1 20); do orv rc.verbose=new-id add task $i > out.$i 2>/dev/null & done; wait
$ cat out.* | sort -u | wc -l
20
$ for i in $(seq 1 20); do id=$(sed -n 's/^Created task \([0-9]*\)\.$/\1/p' out.$i); test "$(orv rc.verbose=nothing _get $id.description)" = "task $i" || echo "task $i printed $id"; done
$ for i in $(seq 1 10); do orv rc.verbose=nothing 1 modify +t$i & done; wait
$ orv rc.verbose=nothing _get 1.tags | tr , '\n' | sort -V | tr '\n' ' '; echo
t1 t2 t3 t4 t5 t6 t7 t8 t9 t10 
$ grep -c . data/pending.data
20
