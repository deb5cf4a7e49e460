# Without new-id the new task is named by its uuid; without either token nothing is printed.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ orv rc.verbose=new-uuid add Buy milk
Created task {{[0-9a-f]+-[0-9a-f]+-[0-9a-f]+-[0-9a-f]+-[0-9a-f]+}}.
! Configuration override rc.verbose:new-uuid
$ orv rc.verbose=nothing add Sell eggs project:Farm
$ orv rc.verbose=new-id _version
2.5.0
$ wc -l < data/pending.data
2
